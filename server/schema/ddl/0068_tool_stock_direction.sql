-- Tool lendings (231) were booked into the tool stock and their returns (232) out of it, and the
-- consumables' holdings were keyed by type 0 (the pseudo type overflowed). A lending takes tools
-- out and a return brings them back: each holding loses twice what those bills moved into it,
-- then their journal rows and posted lines change sign.
UPDATE AAAAAEQ SET
  Quantity = ROUND(IFNULL(Quantity, 0) - 2 * (SELECT SUM(m.Quantity) FROM SRV_StockMove m
    WHERE m.StockKind = 2 AND m.LotID = AAAAAEQ.IndexID AND m.BillType IN (231, 232)), 8),
  SumTo = ROUND(IFNULL(SumTo, 0) - 2 * (SELECT SUM(m.SumTo) FROM SRV_StockMove m
    WHERE m.StockKind = 2 AND m.LotID = AAAAAEQ.IndexID AND m.BillType IN (231, 232)), 4)
WHERE IndexID IN (SELECT LotID FROM SRV_StockMove WHERE StockKind = 2 AND BillType IN (231, 232));

UPDATE AAAAAEQ SET ReplaceType = 9999999995
WHERE ReplaceType = 0 AND IndexID IN (SELECT LotID FROM SRV_StockMove WHERE StockKind = 2 AND StockID = '9999999995');

UPDATE SRV_StockMove SET Quantity = -Quantity, ReferQuantity = -ReferQuantity, SumTo = -SumTo WHERE StockKind = 2 AND BillType IN (231, 232);

UPDATE AAAAAAT SET Quantity = -Quantity, ReferQuantity = -ReferQuantity, SumTo = -SumTo,
  DiscountSumTo = -DiscountSumTo, TaxAtion = -TaxAtion, TaxSumTo = -TaxSumTo, CostSumTo = -CostSumTo
WHERE BillType IN (231, 232);
