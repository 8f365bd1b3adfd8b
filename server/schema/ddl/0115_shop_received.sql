-- At a shop: the head office's records a receive brought, by table and SelfID. A record in the
-- head office's range that is not listed was made at the shop, and a receive moves it to the
-- shop's range rather than write the head office's record over it.
CREATE TABLE IF NOT EXISTS SRV_ShopReceived (
  "TableName" TEXT NOT NULL,
  "SelfID" TEXT NOT NULL,
  PRIMARY KEY ("TableName", "SelfID")
);
