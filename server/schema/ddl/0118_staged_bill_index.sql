-- Only a bill being staged carries a StageID, so the index holds those rows alone: an index of
-- every row led the planner to read all posted bills through it for "StageID IS NULL".
DROP INDEX IF EXISTS "ix_AAAAABG_StageID";
DROP INDEX IF EXISTS "ix_AAAAABJ_StageID";
DROP INDEX IF EXISTS "ix_AAAAABK_StageID";
CREATE INDEX "ix_AAAAABG_StageID" ON AAAAABG("StageID") WHERE "StageID" IS NOT NULL;
CREATE INDEX "ix_AAAAABJ_StageID" ON AAAAABJ("StageID") WHERE "StageID" IS NOT NULL;
CREATE INDEX "ix_AAAAABK_StageID" ON AAAAABK("StageID") WHERE "StageID" IS NOT NULL;
-- A car's released orders by the car as a number (the rework assay looks for an earlier one).
CREATE INDEX IF NOT EXISTS "ix_AAAABYW_CarNoOut" ON AAAABYW(CAST("CarID" AS INTEGER), "OutDate");
