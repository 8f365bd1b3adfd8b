-- The goods each operator watches in the business day report, per company: a purchase list
-- (IsSell 0) and a sales list (IsSell 1); the same goods may stand on both.
CREATE TABLE IF NOT EXISTS SRV_WatchedWare (
  "UserID" TEXT NOT NULL,
  "CompanyID" TEXT NOT NULL DEFAULT '',
  "WareID" TEXT NOT NULL,
  "IsSell" INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY ("UserID", "CompanyID", "WareID", "IsSell")
);
