-- Lookups by code, barcode, mobile number or card number read one index each instead of the
-- whole table: the till's scan, the bill's code field, the card swipe.
-- The goods' barcodes kept the same trimmed index twice.
DROP INDEX IF EXISTS "ix_AAAAAFT_TrimBarCode";
DROP INDEX IF EXISTS "ix_AAAAADK_TrimBarCode";
-- A typed code is matched against the code, the barcode and the mobile number at once: each of
-- them must be indexed, or the whole match reads the table.
CREATE INDEX IF NOT EXISTS "ix_AAAAABY_MovePhone" ON AAAAABY("MovePhone");
CREATE INDEX IF NOT EXISTS "ix_AAAAACD_MovePhone" ON AAAAACD("MovePhone");
CREATE INDEX IF NOT EXISTS "ix_AAAAACG_MovePhone" ON AAAAACG("MovePhone");
CREATE INDEX IF NOT EXISTS "ix_AAAAACL_MovePhone" ON AAAAACL("MovePhone");
CREATE INDEX IF NOT EXISTS "ix_AAAAADG_MovePhone" ON AAAAADG("MovePhone");
CREATE INDEX IF NOT EXISTS "ix_AAAABZI_Movephone" ON AAAABZI("Movephone");
-- The goods' extra codes and barcodes, then their serial and batch numbers, when the code is
-- not a goods' own.
CREATE INDEX IF NOT EXISTS "ix_AAAAAFV_BarCode" ON AAAAAFV("BarCode");
CREATE INDEX IF NOT EXISTS "ix_AAAAAFV_CodeName" ON AAAAAFV("CodeName");
CREATE INDEX IF NOT EXISTS "ix_AAAAAEW_SerialNo" ON AAAAAEW("SerialNo");
CREATE INDEX IF NOT EXISTS "ix_AAAAAEY_BlockNumber" ON AAAAAEY("BlockNumber");
-- Member cards by their number, as typed and with the trailing blanks of an imported number.
CREATE INDEX IF NOT EXISTS "ix_AAAAACW_CardNo" ON AAAAACW("CardNo");
CREATE INDEX IF NOT EXISTS "ix_AAAAACW_RTrimCardNo" ON AAAAACW(RTRIM("CardNo"));
