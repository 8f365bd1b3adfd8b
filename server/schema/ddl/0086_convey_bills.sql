-- A sales bill whose carrier collects the payment on delivery (代收款) says so on its master.
ALTER TABLE AAAAABG ADD COLUMN "IsConveyBill" INTEGER DEFAULT 0;
