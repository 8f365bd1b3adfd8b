-- The management-charge rows of the repair lookup lists (ManageChargeInfo): which customer
-- charges the charge is taken on (1 = include) and its rate in per cent.
ALTER TABLE AAAAADX ADD COLUMN "PartFlag" INTEGER DEFAULT 0;
ALTER TABLE AAAAADX ADD COLUMN "RepairFlag" INTEGER DEFAULT 0;
ALTER TABLE AAAAADX ADD COLUMN "ExtraFlag" INTEGER DEFAULT 0;
ALTER TABLE AAAAADX ADD COLUMN "Rate" REAL DEFAULT 0;
