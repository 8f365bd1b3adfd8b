-- The drug-supervision certificate numbers become secret parameters: kept by the server only.
INSERT OR REPLACE INTO SRV_Secret("Name", "Value")
  SELECT SubName, IFNULL(SubValue, '') FROM AAAAAFH
  WHERE UPPER(SubName) IN ('SPUERVISEBUREAUEID', 'SPUERVISEBUREAUDID');
DELETE FROM AAAAAFH WHERE UPPER(SubName) IN ('SPUERVISEBUREAUEID', 'SPUERVISEBUREAUDID');
