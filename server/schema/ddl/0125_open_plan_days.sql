-- The maintenance plans not yet carried out by their day, with what the due reminders filter
-- them by: the reminders' first screen reads its rows in order from here and stops, where it
-- sorted every plan with its car first.
CREATE INDEX IF NOT EXISTS "ix_AAAABZQ_OpenPlans" ON AAAABZQ("PlanDate", "CarID", "deleted", "PlanType", "ApplyBillID", "ApplyDate") WHERE IFNULL("ApplyBillID", 0) = 0 AND IFNULL("ApplyDate", '') = '';
