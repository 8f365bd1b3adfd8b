-- The job allotment rules keep each mechanic's share twice: of the settled labour amount and of
-- the assessment hours; the workshop board splits an item by one of them as the parameter
-- Repair_Sum_Allot_Mode says.
ALTER TABLE AAAACAG ADD COLUMN "CheckOut1Per" REAL DEFAULT 0;
ALTER TABLE AAAACAG ADD COLUMN "Examine1Per" REAL DEFAULT 0;
ALTER TABLE AAAACAG ADD COLUMN "CheckOut2Per" REAL DEFAULT 0;
ALTER TABLE AAAACAG ADD COLUMN "Examine2Per" REAL DEFAULT 0;
ALTER TABLE AAAACAG ADD COLUMN "CheckOut3Per" REAL DEFAULT 0;
ALTER TABLE AAAACAG ADD COLUMN "Examine3Per" REAL DEFAULT 0;
ALTER TABLE AAAACAG ADD COLUMN "CheckOut4Per" REAL DEFAULT 0;
ALTER TABLE AAAACAG ADD COLUMN "Examine4Per" REAL DEFAULT 0;
