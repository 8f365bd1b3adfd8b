-- Alarms a user cancelled (Mode 1) or delayed to DelayDate (Mode 2), by alarm kind and the
-- record the alarm is about (a bill, a partner, a goods).
CREATE TABLE SRV_AlarmDelay (
  "IndexID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "CompanyID" TEXT DEFAULT '',
  "Kind" INTEGER DEFAULT 0,
  "ObjectID" TEXT DEFAULT '',
  "Mode" INTEGER DEFAULT 0,
  "DelayMode" TEXT DEFAULT '',
  "DelayDate" TEXT DEFAULT '',
  "UserID" TEXT DEFAULT ''
);
CREATE UNIQUE INDEX "ix_SRV_AlarmDelay_Key" ON SRV_AlarmDelay("CompanyID", "Kind", "ObjectID");
