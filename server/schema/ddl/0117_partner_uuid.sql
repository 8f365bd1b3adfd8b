-- Every partner carries the unique key a shop quotes, with its name, to receive its staff from
-- the head office; a partner is given one when it is made, as the head office's own sets do.
UPDATE AAAAABY SET App_UUID = lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' || substr(hex(randomblob(2)), 2) || '-'
                                    || substr('89ab', 1 + abs(random()) % 4, 1) || substr(hex(randomblob(2)), 2) || '-' || hex(randomblob(6)))
 WHERE IFNULL(App_UUID, '') = '';
DROP TRIGGER IF EXISTS "uuid_AAAAABY";
CREATE TRIGGER "uuid_AAAAABY" AFTER INSERT ON AAAAABY WHEN IFNULL(NEW."App_UUID", '') = '' BEGIN
  UPDATE AAAAABY SET App_UUID = lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' || substr(hex(randomblob(2)), 2) || '-'
                                      || substr('89ab', 1 + abs(random()) % 4, 1) || substr(hex(randomblob(2)), 2) || '-' || hex(randomblob(6)))
   WHERE IndexID = NEW."IndexID";
END;
