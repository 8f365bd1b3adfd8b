#!/usr/bin/env python3
"""Prints the rows a new account set starts with (used once; the output is committed as
server/schema/ddl/seed.sql). The administrator's password hash and the set's GUID are written
by the code, not here."""

ROOTS = {
    'AAAAAFT': '商品资料', 'AAAAAEO': '仓库资料', 'AAAAABY': '往来单位', 'AAAAADG': '系统管理员',
    'AAAAAAJ': '地区资料', 'AAAAABS': '部门资料', 'AAAAAAC': '会计科目', 'AAAAACL': '运输单位',
    'AAAAACG': 'CRM客户信息', 'AAAAADM': '代收代付', 'AAAAAFF': '摘要资料', 'AAAAACD': '分公司资料',
    'AAAABZI': '维修车辆资料', 'AAAAACB': '颜色组', 'AAAAACC': '颜色资料', 'AAAAADA': '备忘录',
    'AAAAADI': '货位资料', 'AAAAADR': '服务区域', 'AAAAAEB': '尺码组', 'AAAAAEC': '尺码资料',
    'AAAAAFN': '基本单位', 'AAAAAGE': '财务科目', 'AAAACCC': '商品分类', 'AAAACDX': '车间资料',
    'AAAACHG': '公告通知', 'AAAACHI': '商城专栏', 'AAAACIK': '充值方案', 'AAAACIM': '商城门店',
}

ACCOUNTS = [
    ('00001', '资产'), ('0000100001', '库存商品'), ('0000100002', '固定资产'),
    ('0000100003', '现金'), ('0000100004', '银行存款'), ('000010000400501', '支付宝'),
    ('000010000400502', '微信支付'), ('000010000400503', '条码支付'),
    ('000010000400506', '聚合支付'), ('000010000400507', '轻卡支付'),
    ('0000100005', '应收账款'), ('0000100006', '借出商品'), ('0000100007', '待摊费用'),
    ('0000100008', '委托代销商品'), ('0000100009', '分期收款发出商品'),
    ('0000100010', '客户维修品'), ('0000100011', '预付账款'), ('0000100012', '返厂待修品'),
    ('00002', '负债'), ('0000200001', '应付账款'), ('0000200002', '借进商品'),
    ('0000200003', '受托代销商品'), ('0000200004', '应交税金'), ('0000200005', '应付工资'),
    ('0000200007', '预收账款'),
    ('00003', '收入'), ('0000300001', '销售收入'), ('0000300002', '维修收入'),
    ('0000300003', '其它收入'), ('000030000300003', '服务收入'),
    ('000030000300004', '其它收益'),
    ('00004', '费用'), ('0000400001', '销售成本'), ('0000400003', '一般费用'),
    ('000040000300005', '运费'), ('000040000300006', '优惠'), ('000040000300007', '会员卡抵扣'),
    ('000040000300008', '其它费用'),
    ('00005', '所有者权益'), ('0000500001', '实收资本'), ('0000500002', '利润'),
    ('00006', '成本'),
]

ROLES = [
    ('ACCOUNT_ROOT_CAPITAL_ID', '00001'), ('ACCOUNT_ROOT_DEBT_ID', '00002'),
    ('ACCOUNT_ROOT_INCOME_ID', '00003'), ('ACCOUNT_ROOT_OUTLAY_ID', '00004'),
    ('ACCOUNT_ROOT_POWER_ID', '00005'), ('ACCOUNT_ROOT_COST_ID', '00006'),
    ('ACCOUNT_STOCK_GOODS_ID', '0000100001'), ('ACCOUNT_FIXED_ASSET_ID', '0000100002'),
    ('ACCOUNT_CASH_MONEY_ID', '0000100003'), ('ACCOUNT_CASH_BANK_ID', '0000100004'),
    ('ACCOUNT_ALIBA_ID', '000010000400501'), ('ACCOUNT_WEIXIN_ID', '000010000400502'),
    ('ACCOUNT_BSTPAY_ID', '000010000400503'), ('ACCOUNT_CONLIN_PAY_ID', '000010000400506'),
    ('ACCOUNT_WAIQINGKA_ID', '000010000400507'), ('ACCOUNT_SHOULD_RECEIVE_ID', '0000100005'),
    ('ACCOUNT_LENDOUT_GOODS_ID', '0000100006'), ('ACCOUNT_WAIT_EXPENSE_ID', '0000100007'),
    ('ACCOUNT_ENTRUST_OUT_ID', '0000100008'), ('ACCOUNT_SENDOUT_GOODS_ID', '0000100009'),
    ('ACCOUNT_CLIENT_MAINTAIN_ID', '0000100010'), ('ACCOUNT_PREPARE_PAYOUT_ID', '0000100011'),
    ('ACCOUNT_BACK_MAINTAIN_ID', '0000100012'), ('ACCOUNT_PAYOUT_ARREAR_ID', '0000200001'),
    ('ACCOUNT_BORROWIN_GOODS_ID', '0000200002'), ('ACCOUNT_ENTRUST_IN_ID', '0000200003'),
    ('ACCOUNT_TAX_PAYABLE_ID', '0000200004'), ('ACCOUNT_SHOULD_WAGE_ID', '0000200005'),
    ('ACCOUNT_PREPARE_RECEIVE_ID', '0000200007'), ('ACCOUNT_SELL_INCOME_ID', '0000300001'),
    ('ACCOUNT_MAINTAIN_INCOME_ID', '0000300002'), ('ACCOUNT_OTHER_INCOME_ID', '0000300003'),
    ('ACCOUNT_SERVER_INCOME_ID', '000030000300003'), ('ACCOUNT_SELL_COST_ID', '0000400001'),
    ('ACCOUNT_EXPENSE_SUM_ID', '0000400003'), ('ACCOUNT_CONVEY_CHARGE_ID', '000040000300005'),
    ('ACCOUNT_PREFERENTIAL_ID', '000040000300006'),
    ('ACCOUNT_CARD_DEDUCTION_ID', '000040000300007'), ('ACCOUNT_GAIN_MARGIN_ID', '0000500002'),
    ('ACCOUNT_OTHER_EXPENSE_ID', '000040000300008'), ('ACCOUNT_OTHER_GAIN_ID', '000030000300004'),
]

BILL_TYPES = [(105, '进货询价单'), (106, '进货计划单'), (107, '销售报价单'), (111, '进货订货单'), (112, '进货入库单'), (113, '进货退货单'), (114, '销售订货单'), (115, '销售出库单'), (116, '销售退货单'), (117, '零售(POS)单'), (118, '零售退货单'), (119, '进货换货单'), (120, '销售换货单'), (121, '销售组合单'), (122, '估价入库单'), (131, '获 赠 单'), (132, '赠 送 单'), (133, '报 损 单'), (134, '报 溢 单'), (135, '生产组装单'), (136, '同价调拨'), (137, '变价调拨单'), (138, '商品调价单'), (139, '账外入库单'), (140, '账外出库单'), (141, '领料单'), (142, '退料单'), (143, '货位调拨单'), (144, '其它入库单'), (145, '其它出库单'), (146, '低值易耗领用单'), (147, '低值易耗退还单'), (148, '低值易耗赔偿单'), (149, '低值易耗报损单'), (150, '费用分摊单'), (151, '委托发货单'), (152, '委托发货结算单'), (153, '委托代销退货单'), (154, '委托调价'), (155, '受托收货单'), (156, '受托收货结算单'), (157, '受托代销退货单'), (158, '受托调价'), (161, '借进单'), (162, '借进还回单'), (163, '借转进货单'), (164, '借出单'), (165, '借出还回单'), (166, '借转销售单'), (167, '维修品入库单'), (168, '维修品出库单'), (169, '维修品返厂单'), (170, '厂商维修返回单'), (171, '收款单'), (172, '付款单'), (173, '现金费用单'), (174, '一般费用单'), (175, '其它收入单'), (176, '银行存取款单'), (177, '职员借款单'), (178, '职员还款单'), (179, '上门服务单'), (180, '代收货款单'), (181, '会计凭证'), (182, '固定资产增加'), (183, '固定资产减少'), (184, '固定资产折旧'), (185, '待摊费用发生'), (186, '待摊费用摊销'), (187, '调账:应收款增加'), (188, '调账:应收款减少'), (189, '调账:应付款增加'), (190, '调账:应付款减少'), (191, '调账:资金增加'), (192, '调账:资金减少'), (193, '工资支付'), (194, '工资费用分配'), (195, '批号修改单'), (219, '退货申请单'), (220, '配送计划单'), (221, '要货申请单'), (222, '自营店同价配送单'), (223, '自营店变价配送单'), (224, '配送入库单'), (225, '配送入库退货单'), (226, '配送出库单'), (227, '配送出库退货单'), (228, '配送付款单'), (229, '配送收款单'), (231, '工具借出单'), (232, '工具归还单'), (240, 'MRP分析单'), (241, '生产计划单'), (242, '生产任务单'), (243, '生产领料单'), (244, '生产退料单'), (245, '完工验收单'), (246, '费用分配单'), (247, '生产报损单'), (248, '生产报溢单'), (249, '委外生产计划单'), (250, '委外生产加工单'), (251, '委外领料单'), (252, '委外退料单'), (253, '委外完工验收单'), (254, '委外加工费用单'), (255, '委外费用结算单'), (256, '委外费用分配单'), (300, '新版盘点单')]

# Options whose captions follow from what they do; the others keep a numbered caption.
OPTION_CAPTIONS = {
    7: '过账时必须输入经手人', 8: '单据打开时勾选价格跟踪', 17: '启用上门服务',
    24: '启用参考数量', 25: '单据明细行允许录入多图片(不推荐)', 35: '登录后显示报警',
    40: '启用单据审核', 41: '只有系统管理员可以修改经手人', 43: '盘点时总是以当前库存为参照',
    46: '打印单据之前必须审核单据', 57: '单据数量不允许超过调用订单数量',
    83: '允许负库存', 85: '过账后询问是否删除草稿', 87: '过账检查不通过时不允许过账',
    89: '过账时必须输入部门', 95: '记录系统日志', 97: '允许零售单保存为草稿',
    156: '折扣必须小于等于1', 161: '录入已有商品时转到该商品行', 175: '检查虚拟库存数量',
    180: '商品图片同步阿里OSS云存储', 201: '处方单经手人和审核人必须为执业医师',
    209: '必须结算后才能打印接车单', 210: '必须保存后才能打印接车单',
}
TESTED = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 20, 22, 23, 24, 25, 26, 27,
          28, 29, 31, 32, 33, 34, 35, 37, 39, 40, 41, 42, 43, 44, 46, 47, 48, 49, 50, 51, 52, 53,
          55, 57, 58, 61, 62, 63, 71, 72, 77, 78, 80, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 94,
          95, 96, 97, 98, 99, 100, 116, 117, 118, 119, 120, 121, 131, 132, 134, 136, 137, 139,
          140, 144, 145, 146, 147, 148, 150, 151, 152, 155, 156, 157, 159, 160, 161, 163, 164,
          165, 166, 167, 168, 169, 170, 171, 172, 173, 175, 176, 178, 179, 180, 184, 185, 186,
          187, 188, 189, 201, 202, 203, 204, 206, 207, 209, 210}
# Written by the options dialog in blocks; the rest is not shown there (page 0).
SAVED = set(range(1, 101)) | set(range(131, 191)) | set(range(201, 231))
OPTIONS_ON = {83, 85, 95}

PARAMS = [
    ('TabVersion', None, '账套表结构版本'), ('ProVersion', None, '账套过程版本'),
    ('Qty_CustomDecimal', '4', '数量小数位数'), ('Pri_CustomDecimal', '4', '单价小数位数'),
    ('Sum_CustomDecimal', '2', '金额小数位数'), ('Dis_CustomDecimal', '2', '折扣小数位数'),
    ('Tax_CustomDecimal', '2', '税率小数位数'), ('Fix_Qty_Decimal', 'False', '数量补零'),
    ('Fix_Pri_Decimal', 'False', '单价补零'), ('Fix_Sum_Decimal', 'False', '金额补零'),
    ('BillRasureMode', '0', '单据金额舍入方式'), ('TareRasureMode', '0', '皮重舍入方式'),
    ('BillFigureMode', '0', '单据尺寸计算方式'), ('BillReferQtyMode', '0', '参考数量方式'),
    ('PosMode', '0', '货位方式'), ('PosName', '货位', '货位名称'),
    ('PosSimpleMode', '0', '货位管理方式'), ('UseVocation', '0', '行业性质'),
    ('FirstTimeUse', '0', '首次使用'), ('INIOVER', '0', '期初建账完成'),
    ('PERIOD', '1', '当前会计期间'), ('SameCostingMode', '0', '统一成本核算方法'),
    ('BillNumberFrontNum', '0', '单据编号前缀方式'), ('ShopID', '', '门店编号'),
    ('CenterID', '', '总部编号'),
]


def s(v):
    return "'" + v.replace("'", "''") + "'"


out = ['-- Rows of a new account set.']
for t, caption in sorted(ROOTS.items()):
    out.append("INSERT INTO %s(\"SelfID\", \"ParentID\", \"CodeName\", \"LongName\") "
               "VALUES('00000', '', '00000', %s);" % (t, s(caption)))
out.append("INSERT INTO AAAAACD(\"SelfID\", \"ParentID\", \"CodeName\", \"LongName\", "
           "\"IsHeadQuarter\") VALUES('00001', '00000', '00001', '总公司', 1);")
out.append("UPDATE AAAAADG SET \"CompanyID\" = '00001' WHERE \"SelfID\" = '00000';")
for sid, name in ACCOUNTS:
    parent = sid[:-5] if len(sid) > 5 else '00000'
    out.append("INSERT INTO AAAAAAC(\"SelfID\", \"ParentID\", \"CodeName\", \"LongName\") "
               "VALUES(%s, %s, %s, %s);" % (s(sid), s(parent), s(sid), s(name)))
names = dict(ACCOUNTS)
for key, acc in ROLES:
    out.append("INSERT INTO AAAAAAF(\"LongName\", \"AccountID\", \"Explain\") VALUES(%s, %s, %s);"
               % (s(key), s(acc), s(names[acc])))
parts = ['"%d"', '-', 'yyyy', '-', 'mm', '-', 'dd', '-', '[0000]']
for bt, name in BILL_TYPES:
    fmt = "' || char(13) || '".join(p.replace("'", "''") for p in parts) % bt
    out.append("INSERT INTO AAAAABQ(\"BillType\", \"SelfID\", \"LongName\", \"SNFormat\") "
               "VALUES(%d, '%d', %s, '%s');" % (bt, bt, s(name), fmt))
for n in range(1, 301):
    page = 0
    if n in SAVED and n in TESTED:
        page = 1 if n <= 60 else 2 if n <= 130 else 3
    out.append("INSERT INTO AAAAAFQ(\"Order\", \"STATS\", \"NUMBER\", \"ShortName\") "
               "VALUES(%d, %d, %d, %s);" % (n, 1 if n in OPTIONS_ON else 0, page,
                                            s(OPTION_CAPTIONS.get(n, '系统选项%d' % n))))
for name, value, desc in PARAMS:
    if value is None:
        continue
    out.append("INSERT INTO AAAAAFH(\"SubName\", \"SubValue\", \"Description\") VALUES(%s, %s, %s);"
               % (s(name), s(value), s(desc)))
out.append("INSERT INTO AAAAAFH(\"SubName\", \"SubValue\", \"Description\") "
           "VALUES('FiscalYear', strftime('%Y', 'now', 'localtime'), '会计年度');")
out.append("INSERT INTO AAAAAFH(\"SubName\", \"SubValue\", \"Description\") "
           "VALUES('StartDate', date('now', 'localtime'), '启用日期');")
print('\n'.join(out))
