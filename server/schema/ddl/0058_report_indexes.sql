-- Indexes that the report queries read instead of the tables they cover.
SELECT 1;
