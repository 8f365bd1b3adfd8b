-- The car-body marks of a repair order: each a kind (0 scratch ... 4 other) at a point of the car
-- picture, kept with the order like its detail lines.
CREATE TABLE SRV_RepairCarMarks (
  "BillDetailID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "BillID" INTEGER NOT NULL,
  "BillType" INTEGER DEFAULT 0,
  "ImageType" INTEGER DEFAULT 0,
  "ImageLeft" INTEGER DEFAULT 0,
  "ImageTop" INTEGER DEFAULT 0
);
CREATE INDEX "ix_SRV_RepairCarMarks_Bill" ON SRV_RepairCarMarks("BillID");
