-- The option under which receipts and payments settle the partner's open bills one by one is
-- listed under what it does; a caption already changed stays.
UPDATE AAAAAFQ SET ShortName = '收付款单据按单结算往来单据' WHERE "Order" = 136 AND ShortName = '系统选项136';
