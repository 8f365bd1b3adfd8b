-- The author of a memo by operator ID: private memos are shown to their author only, and the
-- name the list shows may change or repeat.
ALTER TABLE AAAAADA ADD COLUMN "PersonID" TEXT DEFAULT '';
CREATE INDEX "ix_AAAAADA_Person" ON AAAAADA("PersonID", "ClientID", "WareID");
