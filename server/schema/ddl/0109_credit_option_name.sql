-- The option under which a bill over the partner's credit limit may still be posted (允许过账 in
-- the limit warning) is listed under what it does; a caption already changed stays.
UPDATE AAAAAFQ SET ShortName = '超过应收应付限额时允许过账' WHERE "Order" = 28 AND ShortName = '系统选项28';
