-- The partner price tracking's mark (标记) of a tracked goods, partner and unit.
ALTER TABLE SRV_PriceTrack ADD COLUMN "IsPrint" INTEGER DEFAULT 0;
