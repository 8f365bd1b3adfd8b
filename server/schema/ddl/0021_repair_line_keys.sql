-- What a repair order's lines keep of their own beyond the line savers' columns so far: a repair
-- item's number on the order (lines of required parts refer to it) and the serial numbers of a
-- part issued by the order itself (a part from a stock bill keeps them with that bill).
ALTER TABLE AAAABXQ ADD COLUMN "ItemSequence" INTEGER DEFAULT 0;
ALTER TABLE AAAABYC ADD COLUMN "SerialText" TEXT DEFAULT '';
