-- The server's work log and the finance-edition parameters.
CREATE TABLE IF NOT EXISTS SRV_WorkLog (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Operator TEXT, Company TEXT, ComputerName TEXT, ComputerIP TEXT, LoginDate TEXT,
  DateTime DATETIME, ModuleName TEXT, ModuleEvent TEXT, WorkContent TEXT
);
CREATE INDEX IF NOT EXISTS ix_SRV_WorkLog_Operator ON SRV_WorkLog(Operator, DateTime);
CREATE TABLE IF NOT EXISTS SRV_FinanceParam (
  SubName TEXT PRIMARY KEY COLLATE NOCASE,
  SubValue TEXT,
  Description TEXT
);
