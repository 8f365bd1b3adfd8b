-- The last tag the server gave a save of a stock-check sheet: each save gets one of its own, so
-- that two saves never share the rows of one tag.
CREATE TABLE IF NOT EXISTS SRV_CheckSaveTag (
  ID INTEGER PRIMARY KEY CHECK (ID = 1),
  LastTag INTEGER NOT NULL
);
