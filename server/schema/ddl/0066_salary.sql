-- Salary: the items keep who added them and when; the monthly rows keep their totals and one
-- value per item, in the item's own column (its OtherSalary), so that adding or moving an item
-- does not shift the values of months already stored.
ALTER TABLE AAAAADP ADD COLUMN "UserID" TEXT DEFAULT '';
ALTER TABLE AAAAADP ADD COLUMN "InputDate" TEXT DEFAULT '';
ALTER TABLE AAAAADQ ADD COLUMN "BasicWage" REAL DEFAULT 0;
ALTER TABLE AAAAADQ ADD COLUMN "ShouldSalary" REAL DEFAULT 0;
ALTER TABLE AAAAADQ ADD COLUMN "ShouldDeduct" REAL DEFAULT 0;
ALTER TABLE AAAAADQ ADD COLUMN "ActualSalary" REAL DEFAULT 0;
ALTER TABLE AAAAADQ ADD COLUMN "Salary1" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary2" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary3" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary4" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary5" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary6" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary7" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary8" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary9" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary10" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary11" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary12" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary13" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary14" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary15" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary16" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary17" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary18" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary19" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary20" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary21" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary22" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary23" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary24" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary25" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary26" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary27" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary28" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary29" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "Salary30" REAL;
ALTER TABLE AAAAADQ ADD COLUMN "SaveDate" TEXT DEFAULT '';
CREATE UNIQUE INDEX IF NOT EXISTS "ix_AAAAADQ_Month" ON AAAAADQ("SalaryYear", "SalaryMonth", "EemployeeID");

-- The server's own items: the base salary and the three totals, which formulas may name but
-- which are neither edited nor given a column of their own (ComputeFlag 2).
INSERT INTO AAAAADP("ItemName", "DeleteFlag", "ComputeFlag", "LabelID", "CanModify", "UsedFlag", "OtherSalary", "HaveFormula")
SELECT '基本工资', 0, 2, 1, 0, 1, 'BaseSalary', 0 WHERE NOT EXISTS (SELECT 1 FROM AAAAADP WHERE OtherSalary = 'BaseSalary');
INSERT INTO AAAAADP("ItemName", "DeleteFlag", "ComputeFlag", "LabelID", "CanModify", "UsedFlag", "OtherSalary", "HaveFormula")
SELECT '应发合计', 0, 2, 2, 0, 1, 'ShouldSalary', 0 WHERE NOT EXISTS (SELECT 1 FROM AAAAADP WHERE OtherSalary = 'ShouldSalary');
INSERT INTO AAAAADP("ItemName", "DeleteFlag", "ComputeFlag", "LabelID", "CanModify", "UsedFlag", "OtherSalary", "HaveFormula")
SELECT '应扣合计', 0, 2, 3, 0, 1, 'ShouldDeduct', 0 WHERE NOT EXISTS (SELECT 1 FROM AAAAADP WHERE OtherSalary = 'ShouldDeduct');
INSERT INTO AAAAADP("ItemName", "DeleteFlag", "ComputeFlag", "LabelID", "CanModify", "UsedFlag", "OtherSalary", "HaveFormula")
SELECT '实发合计', 0, 2, 4, 0, 1, 'ActualSalary', 0 WHERE NOT EXISTS (SELECT 1 FROM AAAAADP WHERE OtherSalary = 'ActualSalary');
