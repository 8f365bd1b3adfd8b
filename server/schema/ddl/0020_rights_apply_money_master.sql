-- Rights applications waiting for their audit: the applicant's proposed rights text and the
-- auditor's conclusion.
CREATE TABLE IF NOT EXISTS SRV_RightApply (
  IndexID INTEGER PRIMARY KEY AUTOINCREMENT,
  CompanyID TEXT DEFAULT '',
  ApplyPersonID TEXT NOT NULL,
  ApplyDate TEXT DEFAULT '',
  ApplyMemo TEXT DEFAULT '',
  AuditPersonID TEXT DEFAULT '',
  SignPersonID TEXT DEFAULT '',
  AuditDate TEXT DEFAULT '1990-01-01',
  AuditMemo TEXT DEFAULT '',
  AuditState INTEGER DEFAULT 0,
  AdminFlag INTEGER DEFAULT 0,
  "Limit" TEXT DEFAULT '',
  SysID TEXT DEFAULT ''
);

-- Money bill masters: the advance-receipt flag and the member discount of the bill.
ALTER TABLE AAAAABG ADD COLUMN "IsPrepareBill" INTEGER DEFAULT 0;
ALTER TABLE AAAAABG ADD COLUMN "VIPDisCount" INTEGER DEFAULT 0;
