-- The day each bill-number counter last moved, for the rules that restart numbering every year,
-- month or day.
ALTER TABLE AAAACEH ADD COLUMN "CountDate" TEXT DEFAULT '';
-- A counter set by hand (the numbering dialog writes CountMax itself) counts as set today.
CREATE TRIGGER "trg_AAAACEH_CountDate" AFTER UPDATE OF "CountMax" ON AAAACEH
WHEN NEW."CountDate" IS OLD."CountDate"
BEGIN
  UPDATE AAAACEH SET "CountDate" = date('now', 'localtime') WHERE "IndexID" = NEW."IndexID";
END;
