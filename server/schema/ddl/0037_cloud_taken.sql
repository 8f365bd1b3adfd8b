-- The cloud rows a download took into the account set, with the local record each became: a row
-- whose stamp never reached the cloud is stamped again instead of being created twice.
CREATE TABLE IF NOT EXISTS SRV_CloudTaken (
  "CloudTable" TEXT NOT NULL,
  "CloudID" TEXT NOT NULL,
  "LocalID" TEXT NOT NULL DEFAULT '',
  PRIMARY KEY ("CloudTable", "CloudID")
);
