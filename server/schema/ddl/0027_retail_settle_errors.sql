-- Why a retail bill could not be settled into a sales bill the last time it was tried; the
-- settlement list shows it, and a later settlement that takes the bill clears it.
ALTER TABLE AAAAABK ADD COLUMN "ErrorMess" TEXT DEFAULT '';
