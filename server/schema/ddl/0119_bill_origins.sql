-- A bill posted from a draft is a new bill: it keeps the draft it came from (the first draft of a
-- chain of copies), so that a delivery the shop already took as a draft is known as the same one.
CREATE TABLE IF NOT EXISTS SRV_BillOrigins (
  "BillID" INTEGER PRIMARY KEY,
  "OriginID" INTEGER NOT NULL
);
