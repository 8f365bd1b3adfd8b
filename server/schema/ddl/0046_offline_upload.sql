-- Bills a workstation made offline and later sent here: the key the workstation gave each bill,
-- with the bill it became, so that sending it again books nothing twice.
CREATE TABLE IF NOT EXISTS SRV_OfflineUpload (
  "OfflineKey" TEXT NOT NULL PRIMARY KEY,
  "BillID" INTEGER NOT NULL,
  "Code" INTEGER NOT NULL DEFAULT 0,
  "UserID" TEXT NOT NULL DEFAULT '',
  "UploadedAt" TEXT
);
-- In a workstation's offline copy: which set and operator it was filled from, the key its bills
-- carry when they are sent, and the workstation's own login key for the copy.
CREATE TABLE IF NOT EXISTS SRV_OfflineCopy (
  "SetKey" TEXT NOT NULL DEFAULT '',
  "SourceSet" TEXT NOT NULL DEFAULT '',
  "UserID" TEXT NOT NULL DEFAULT '',
  "LoginKey" TEXT NOT NULL DEFAULT '',
  "FilledAt" TEXT
);
