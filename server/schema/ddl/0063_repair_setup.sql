-- The set-up a new account set needs before its first repair order, and the auxiliary data that
-- keeps the lookup lists.
--
-- Account kinds: who pays a repair-order line. The settlement books each line to the payer letter
-- of its kind (C customer, I internal, W warranty claim, P insurance); a set without them cannot
-- save an order, so one kind per letter is there from the start.
ALTER TABLE AAAABXD ADD COLUMN "IsAvailToBP" INTEGER DEFAULT 0;
ALTER TABLE AAAABXD ADD COLUMN "Memo" TEXT DEFAULT '';
INSERT INTO AAAABXD("CodeName", "LongName", "AccountCode", "Formula")
SELECT '01', '客户', 'C', '' WHERE NOT EXISTS (SELECT 1 FROM AAAABXD WHERE AccountCode = 'C');
INSERT INTO AAAABXD("CodeName", "LongName", "AccountCode", "Formula")
SELECT '02', '内部', 'I', '' WHERE NOT EXISTS (SELECT 1 FROM AAAABXD WHERE AccountCode = 'I');
INSERT INTO AAAABXD("CodeName", "LongName", "AccountCode", "Formula")
SELECT '03', '索赔', 'W', '' WHERE NOT EXISTS (SELECT 1 FROM AAAABXD WHERE AccountCode = 'W');
INSERT INTO AAAABXD("CodeName", "LongName", "AccountCode", "Formula")
SELECT '04', '保险', 'P', '' WHERE NOT EXISTS (SELECT 1 FROM AAAABXD WHERE AccountCode = 'P');

-- Auxiliary data: every list keeps the same columns in AAAAADX (by TableName); its field
-- definitions (AAAAADZ) say which it uses, under which caption and with which editor, and the
-- lists that read them take their columns by those captions. The third values kept so far move
-- into the columns their definitions name.
ALTER TABLE AAAAADX ADD COLUMN "CharFieldA" TEXT DEFAULT '';
ALTER TABLE AAAAADX ADD COLUMN "CharFieldB" TEXT DEFAULT '';
ALTER TABLE AAAAADX ADD COLUMN "CharFieldC" TEXT DEFAULT '';
ALTER TABLE AAAAADX ADD COLUMN "CharFieldD" TEXT DEFAULT '';
ALTER TABLE AAAAADX ADD COLUMN "CharFieldE" TEXT DEFAULT '';
ALTER TABLE AAAAADX ADD COLUMN "CharFieldF" TEXT DEFAULT '';
ALTER TABLE AAAAADX ADD COLUMN "CharFieldG" TEXT DEFAULT '';
ALTER TABLE AAAAADX ADD COLUMN "CharFieldH" TEXT DEFAULT '';
ALTER TABLE AAAAADX ADD COLUMN "CharFieldI" TEXT DEFAULT '';
ALTER TABLE AAAAADX ADD COLUMN "CharFieldJ" TEXT DEFAULT '';
ALTER TABLE AAAAADX ADD COLUMN "CharFieldK" TEXT DEFAULT '';
ALTER TABLE AAAAADX ADD COLUMN "CharFieldL" TEXT DEFAULT '';
ALTER TABLE AAAAADX ADD COLUMN "DoubleFieldA" REAL DEFAULT 0;
ALTER TABLE AAAAADX ADD COLUMN "DoubleFieldB" REAL DEFAULT 0;
ALTER TABLE AAAAADX ADD COLUMN "DoubleFieldC" REAL DEFAULT 0;
ALTER TABLE AAAAADX ADD COLUMN "DoubleFieldD" REAL DEFAULT 0;
ALTER TABLE AAAAADX ADD COLUMN "DoubleFieldE" REAL DEFAULT 0;
ALTER TABLE AAAAADX ADD COLUMN "DoubleFieldF" REAL DEFAULT 0;
ALTER TABLE AAAAADX ADD COLUMN "Memo" TEXT DEFAULT '';
UPDATE AAAAADX SET CharFieldA = IFNULL(Extra, '') WHERE TableName = 'FactoryInfo';
UPDATE AAAAADX SET DoubleFieldA = CAST(IFNULL(NULLIF(Extra, ''), '0') AS REAL) WHERE TableName = 'ChangeRateInfo';
UPDATE AAAAADX SET CharFieldA = CAST(IFNULL(PartFlag, 0) AS TEXT), CharFieldB = CAST(IFNULL(RepairFlag, 0) AS TEXT),
  CharFieldC = CAST(IFNULL(ExtraFlag, 0) AS TEXT), DoubleFieldA = IFNULL(Rate, 0) WHERE TableName = 'ManageChargeInfo';
-- The lists, their pages and whether a list is one the others depend on (drawn in red).
CREATE TABLE IF NOT EXISTS AuxTable (
  "TableName" TEXT PRIMARY KEY,
  "cnTableName" TEXT DEFAULT '',
  "PageID" INTEGER DEFAULT 0,
  "IsPrimary" INTEGER DEFAULT 0,
  "SortOrder" INTEGER DEFAULT 0
);
INSERT INTO AAAAADY("PageID", "PageName") SELECT 0, '车辆资料' WHERE NOT EXISTS (SELECT 1 FROM AAAAADY WHERE PageID = 0);
INSERT INTO AAAAADY("PageID", "PageName") SELECT 1, '维修资料' WHERE NOT EXISTS (SELECT 1 FROM AAAAADY WHERE PageID = 1);
INSERT INTO AAAAADY("PageID", "PageName") SELECT 2, '其它资料' WHERE NOT EXISTS (SELECT 1 FROM AAAAADY WHERE PageID = 2);
INSERT OR IGNORE INTO AuxTable VALUES('CarClassInfo', '车系', 0, 1, 1);
INSERT OR IGNORE INTO AuxTable VALUES('CarTypeInfo', '车型', 0, 0, 2);
INSERT OR IGNORE INTO AuxTable VALUES('FactoryInfo', '厂牌', 0, 0, 3);
INSERT OR IGNORE INTO AuxTable VALUES('BrandInfo', '品牌', 0, 0, 4);
INSERT OR IGNORE INTO AuxTable VALUES('CarKindInfo', '车辆类型', 0, 0, 5);
INSERT OR IGNORE INTO AuxTable VALUES('CarYearInfo', '车型年款', 0, 0, 6);
INSERT OR IGNORE INTO AuxTable VALUES('QxColorInfo', '车身颜色', 0, 0, 7);
INSERT OR IGNORE INTO AuxTable VALUES('PlateColorInfo', '车牌颜色', 0, 0, 8);
INSERT OR IGNORE INTO AuxTable VALUES('FuelTypeInfo', '燃料类型', 0, 0, 9);
INSERT OR IGNORE INTO AuxTable VALUES('UseNatureInfo', '使用性质', 0, 0, 10);
INSERT OR IGNORE INTO AuxTable VALUES('RegisterInfo', '车牌前缀', 0, 0, 11);
INSERT OR IGNORE INTO AuxTable VALUES('WorkTypeInfo', '工种', 1, 1, 12);
INSERT OR IGNORE INTO AuxTable VALUES('ParentClassInfo', '项目大类', 1, 0, 13);
INSERT OR IGNORE INTO AuxTable VALUES('SonClassInfo', '项目小类', 1, 0, 14);
INSERT OR IGNORE INTO AuxTable VALUES('RepairTypeInfo', '维修类别', 1, 0, 15);
INSERT OR IGNORE INTO AuxTable VALUES('ServiceTypeInfo', '业务类别', 1, 0, 16);
INSERT OR IGNORE INTO AuxTable VALUES('GroupInfo', '班组', 1, 0, 17);
INSERT OR IGNORE INTO AuxTable VALUES('RepairStepInfo', '维修进程', 1, 0, 18);
INSERT OR IGNORE INTO AuxTable VALUES('CarStepInfo', '车辆进程', 1, 0, 19);
INSERT OR IGNORE INTO AuxTable VALUES('CheckInInfo', '进厂检测', 1, 0, 20);
INSERT OR IGNORE INTO AuxTable VALUES('CheckOverInfo', '完工检测', 1, 0, 21);
INSERT OR IGNORE INTO AuxTable VALUES('AdjunctInfo', '随车附件', 1, 0, 22);
INSERT OR IGNORE INTO AuxTable VALUES('InsureTypeInfo', '保险类型', 2, 0, 23);
INSERT OR IGNORE INTO AuxTable VALUES('ChangeRateInfo', '外币汇率', 2, 0, 24);
INSERT OR IGNORE INTO AuxTable VALUES('ManageChargeInfo', '管理费', 2, 0, 25);
INSERT OR IGNORE INTO AuxTable VALUES('FareTypeInfo', '经营方式', 2, 0, 26);
INSERT OR IGNORE INTO AuxTable VALUES('WareSourceInfo', '商品来源', 2, 0, 27);
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'CarClassInfo', 'CodeName', '车系代码', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'CarClassInfo' AND FieldName = 'CodeName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'CarClassInfo', 'LongName', '车系名称', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'CarClassInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'CarTypeInfo', 'LongName', '车型名称', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'CarTypeInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'CarTypeInfo', 'CodeName', '车型代码', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'CarTypeInfo' AND FieldName = 'CodeName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'FactoryInfo', 'LongName', '厂牌', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'FactoryInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'FactoryInfo', 'CharFieldA', '生产厂名', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'FactoryInfo' AND FieldName = 'CharFieldA');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'BrandInfo', 'LongName', '品牌名称', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'BrandInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'CarKindInfo', 'LongName', '车类名称', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'CarKindInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'CarKindInfo', 'CodeName', '车类代码', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'CarKindInfo' AND FieldName = 'CodeName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'CarYearInfo', 'LongName', '年款名称', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'CarYearInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'CarYearInfo', 'CodeName', '年款代码', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'CarYearInfo' AND FieldName = 'CodeName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'QxColorInfo', 'CodeName', '颜色代码', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'QxColorInfo' AND FieldName = 'CodeName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'QxColorInfo', 'LongName', '颜色名称', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'QxColorInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'PlateColorInfo', 'CodeName', '颜色代码', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'PlateColorInfo' AND FieldName = 'CodeName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'PlateColorInfo', 'LongName', '颜色名称', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'PlateColorInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'FuelTypeInfo', 'CodeName', '燃料代码', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'FuelTypeInfo' AND FieldName = 'CodeName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'FuelTypeInfo', 'LongName', '燃料名称', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'FuelTypeInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'UseNatureInfo', 'CodeName', '使用性质代码', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'UseNatureInfo' AND FieldName = 'CodeName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'UseNatureInfo', 'LongName', '使用性质名称', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'UseNatureInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'RegisterInfo', 'LongName', '车牌前缀名称', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'RegisterInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'WorkTypeInfo', 'CodeName', '工种代码', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'WorkTypeInfo' AND FieldName = 'CodeName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'WorkTypeInfo', 'LongName', '工种名称', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'WorkTypeInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'ParentClassInfo', 'CodeName', '大类代码', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'ParentClassInfo' AND FieldName = 'CodeName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'ParentClassInfo', 'LongName', '大类名称', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'ParentClassInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'SonClassInfo', 'CodeName', '小类代码', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'SonClassInfo' AND FieldName = 'CodeName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'SonClassInfo', 'LongName', '小类名称', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'SonClassInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'RepairTypeInfo', 'LongName', '维修类别名称', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'RepairTypeInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'ServiceTypeInfo', 'LongName', '业务类别名称', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'ServiceTypeInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'GroupInfo', 'LongName', '班组名称', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'GroupInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'RepairStepInfo', 'LongName', '进程名称', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'RepairStepInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'CarStepInfo', 'LongName', '进程名称', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'CarStepInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'CheckInInfo', 'CodeName', '检测代码', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'CheckInInfo' AND FieldName = 'CodeName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'CheckInInfo', 'LongName', '检测名称', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'CheckInInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'CheckOverInfo', 'CodeName', '检测代码', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'CheckOverInfo' AND FieldName = 'CodeName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'CheckOverInfo', 'LongName', '检测名称', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'CheckOverInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'AdjunctInfo', 'CodeName', '附件代码', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'AdjunctInfo' AND FieldName = 'CodeName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'AdjunctInfo', 'LongName', '附件名称', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'AdjunctInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'InsureTypeInfo', 'LongName', '保险类型', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'InsureTypeInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'ChangeRateInfo', 'LongName', '外币名称', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'ChangeRateInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'ChangeRateInfo', 'DoubleFieldA', '汇率', '1', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'ChangeRateInfo' AND FieldName = 'DoubleFieldA');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'ManageChargeInfo', 'LongName', '管理费名称', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'ManageChargeInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'ManageChargeInfo', 'CharFieldA', '计算配件费', '2', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'ManageChargeInfo' AND FieldName = 'CharFieldA');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'ManageChargeInfo', 'CharFieldB', '计算工时费', '2', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'ManageChargeInfo' AND FieldName = 'CharFieldB');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'ManageChargeInfo', 'CharFieldC', '计算附加费', '2', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'ManageChargeInfo' AND FieldName = 'CharFieldC');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'ManageChargeInfo', 'DoubleFieldA', '管理费率', '1', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'ManageChargeInfo' AND FieldName = 'DoubleFieldA');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'FareTypeInfo', 'LongName', '经营方式名称', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'FareTypeInfo' AND FieldName = 'LongName');
INSERT INTO AAAAADZ("TableName", "FieldName", "cnFieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName") SELECT 'WareSourceInfo', 'LongName', '商品来源名称', '0', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM AAAAADZ WHERE TableName = 'WareSourceInfo' AND FieldName = 'LongName');
CREATE INDEX IF NOT EXISTS "ix_AAAAADZ_TableName" ON AAAAADZ("TableName");
