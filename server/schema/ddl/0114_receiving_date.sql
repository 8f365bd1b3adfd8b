-- The receive time of the shipping layout of a posted bill's header (收货时间), shown in the
-- journal's 收货日期 column; orders share the journal's columns.
ALTER TABLE AAAAABG ADD COLUMN "ReceivingDate" DATETIME;
ALTER TABLE AAAAABJ ADD COLUMN "ReceivingDate" DATETIME;
