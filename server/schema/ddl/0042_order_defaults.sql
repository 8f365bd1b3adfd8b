-- Order bills keep their auditor, whole-bill discount and default tax rate with the master.
ALTER TABLE AAAAABJ ADD COLUMN "AuditingMan1" TEXT DEFAULT '';
ALTER TABLE AAAAABJ ADD COLUMN "DefDiscount" REAL DEFAULT 1;
ALTER TABLE AAAAABJ ADD COLUMN "DefTaxRate" REAL DEFAULT 0;
