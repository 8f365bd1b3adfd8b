#!/usr/bin/env python3
"""Generates the base DDL of an account set from the table catalogue (tables.tsv).

Run once when the catalogue changes:
    python3 server/schema/tools/gen_ddl.py server/schema/tests/data/tables.tsv \
        > server/schema/ddl/0001_base.sql
The output is committed; the build never reads the catalogue.

The field rules here (what counts as a column name in the catalogue's field lists) are the
same as the ones the schema test applies when it checks that every listed field is selectable.
"""
import re
import sys

IDENT = re.compile(r'^\[?([A-Za-z_][A-Za-z0-9_]*)\]?$')
RANGE = re.compile(r'^([A-Za-z_]+?)(\d+)-\1(\d+)$')
ROLE_KEY = re.compile(r'^ACCOUNT_[A-Z_]+$')  # values of AAAAAAF.LongName, not columns
TABLE_CODE = re.compile(r'^AAAA[A-Z]{3}$')


def split_top(text, sep=','):
    out, depth, cur = [], 0, ''
    for ch in text:
        if ch == '(':
            depth += 1
        elif ch == ')':
            depth = max(0, depth - 1)
        if ch == sep and depth == 0:
            out.append(cur)
            cur = ''
        else:
            cur += ch
    out.append(cur)
    return out


def strip_parens(text):
    out, depth = '', 0
    for ch in text:
        if ch == '(':
            depth += 1
        elif ch == ')':
            depth = max(0, depth - 1)
        elif depth == 0:
            out += ch
    return out


def ident(text):
    m = IDENT.match(text.strip())
    if not m or ROLE_KEY.match(m.group(1)):
        return None
    return m.group(1)


def field_names(column):
    """Column names a catalogue field list names, in order."""
    names = []
    for item in split_top(column):
        for part in strip_parens(item).split(';'):
            part = part.strip()
            if not part:
                continue
            if '/' in part:
                sides = [ident(s) for s in part.split('/')]
                if all(sides):
                    names.extend(sides)
                continue
            m = RANGE.match(part)
            if m:
                for i in range(int(m.group(2)), int(m.group(3)) + 1):
                    names.append(m.group(1) + str(i))
                continue
            n = ident(part)
            if n:
                names.append(n)
    return names


# --- structure templates --------------------------------------------------------------------

TREE = ['IndexID', 'SelfID', 'ParentID', 'CodeName', 'LongName', 'ShortName', 'NodeSum',
        'NodeIndex', 'NodeCount', 'ParentIndexID', 'Bopomofo', 'Memo', 'isStop', 'OrderNo',
        'deleted']

# Every goods line table (posted, draft, order, retail, repair grids) carries one column set,
# so that a line moves between them unchanged and <BILL_ALL> is a plain union.
LINE = ['BillDetailID', 'BillID', 'BillType', 'Date', 'CompanyID', 'AccountID', 'ClientID',
        'PersonID', 'EmployeeID', 'BranchID', 'StockID', 'StockID2', 'WareID', 'PositionID',
        'PositionID2', 'UnitNo', 'UnitID', 'UnitRate', 'Quantity', 'ToQuantity', 'UnitQuantity',
        'UnitToQuantity', 'ReferUnitRate', 'ReferQuantity', 'Price', 'UnitPrice', 'Discount',
        'DiscountPrice', 'UnitDiscountPrice', 'TaxPrice', 'UnitTaxPrice', 'CostPrice',
        'UnitCostPrice', 'RetailPrice', 'UnitRetailPrice', 'Tax', 'SumTo', 'DiscountSumTo',
        'TaxAtion', 'TaxSumTo', 'CostSumTo', 'InvoiceSumTo', 'CostingMode', 'Orientation',
        'LineState', 'ExpandDetail', 'CopyDetailID', 'WareNumber', 'BlockNumber', 'ProduceDate',
        'OverdueDate', 'GermNumber', 'InspectNO', 'SamplingDate', 'IssuingDate',
        'OrderBillType', 'OrderMasterID', 'OrderDetailID', 'SourceBillType', 'SourceMasterID',
        'SourceDetailID', 'TicketQuantity', 'TicketPrice', 'TicketSumTo', 'FigureLength',
        'FigureWidth', 'FigureHeight', 'FigureColor', 'FigureCustom1', 'FigureCustom2',
        'projectid', 'GiftFlag', 'VipCardID', 'IsCardFreeWare', 'PromoteID', 'PromotionIndex',
        'ZeroCostConfirmed', 'EligibleProve', 'WXCouponNumber', 'WXCouponTotal', 'OldAbolish',
        'type', 'Memo'] + ['MemoField%d' % i for i in range(1, 11)]

LINE_TABLES = ['AAAAAAP', 'AAAAAAR', 'AAAAAAT', 'AAAAAAX', 'AAAAAAZ', 'AAAAABB',
               'AAAABXM', 'AAAABXQ', 'AAAABXU', 'AAAABXY', 'AAAABYC', 'AAAABYG', 'AAAABYK',
               'AAAABYO', 'AAAABXI']
# The account journal: the line columns, but a line may have several account effects.
JOURNAL_TABLES = ['AAAAAAN']

MASTER = ['BillID', 'BillType', 'Draft', 'Number', 'Date', 'ToDate', 'DateTimes', 'SaveTimes',
          'CompanyID', 'ClientID', 'PayeeID', 'PersonID', 'StockID', 'StockID2', 'BranchID',
          'FreightID', 'ShopID', 'ToShopID', 'IfCheck', 'projectid', 'summary', 'Memo',
          'MemoOne', 'MemoTwo', 'SumTo', 'AuditingMan', 'AuditingMan2', 'AuditingMan3',
          'AuditingMan4', 'AuditingMan5', 'PrintCount', 'NetPayNumber', 'IsUpload',
          'IsUpAppData', 'IsMobileBill', 'VipCardID', 'VipSaveFlag', 'OldAbolish', 'Abolish',
          'BackBillID', 'BakBillID', 'cwFlag', 'ABillID', 'InvoiceType', 'InvoiceNo',
          'InvoiceDate', 'InvoiceSumTo', 'BillNumberPrefix', 'MethodPay', 'WXCouponNumber',
          'WXCouponTotal', 'ShopBgState', 'SizeGridMode', 'BalanceGridMode', 'FiscalYear',
          'Period', 'AllotFlag', 'OrderOver', 'UserOver']
MASTER_TABLES = ['AAAAABG', 'AAAAABJ', 'AAAAABK']

COLOR_SIZE = ['IndexID', 'BillID', 'DetailID', 'ColorID', 'SizeID', 'Quantity', 'ToQuantity']
COLOR_SIZE_TABLES = ['AAAAAAQ', 'AAAAAAS', 'AAAAAAU', 'AAAAAAY', 'AAAAABA', 'AAAAABC']

BATCH = ['CompanyID', 'PositionID', 'Quantity', 'Price', 'SumTo', 'BlockNumber', 'ProduceDate',
         'OverdueDate', 'GermNumber', 'InspectNO', 'SamplingDate', 'IssuingDate']

# Columns the catalogue names only in prose ("served fields ...", "via 1292", "batch columns").
EXTRA = {
    'AAAAAAE': ['IndexID', 'LongName'],
    'AAAAAAF': ['IndexID'],
    'AAAAAAM': ['IndexID'],
    'AAAAABQ': ['Memo'],
    'AAAAACV': ['PersonID', 'PassWord', 'Limit', 'SysID'],
    'AAAAADO': ['CanModify', 'Formula'],
    'AAAAADP': ['ComputeFlag', 'LabelID', 'CanModify', 'UsedFlag', 'OtherSalary', 'HaveFormula'],
    'AAAAAEQ': BATCH,
    'AAAAAEY': BATCH,
    'AAAAAFB': BATCH,
    'AAAAAFH': ['Description'],
    'AAAAAFT': ['DrugClassCode', 'ManageClass', 'DrugClassID', 'Standard'],
    'AAAACFF': ['IndexID', 'Memo'],
}

# Master data: a class tree per table (SelfID of 5-character segments under "00000").
TREE_TABLES = ['AAAAAAC', 'AAAAAAJ', 'AAAAABS', 'AAAAABY', 'AAAAACB', 'AAAAACC', 'AAAAACD',
               'AAAAACG', 'AAAAACL', 'AAAAADA', 'AAAAADG', 'AAAAADI', 'AAAAADM', 'AAAAADR',
               'AAAAAEB', 'AAAAAEC', 'AAAAAEO', 'AAAAAFF', 'AAAAAFN', 'AAAAAFT', 'AAAAAGE',
               'AAAABZI', 'AAAACCC', 'AAAACDX', 'AAAACHG', 'AAAACHI', 'AAAACIK', 'AAAACIM']

# Colour/size cells of a stock row: IndexID names the stock row they belong to, so the cell
# has an identity of its own.
CELL_TABLES = ['AAAAAEE', 'AAAAAEG', 'AAAAAEI', 'AAAAAEL', 'AAAAAEN', 'AAAAAET', 'AAAAAEV',
               'AAAAAFA', 'AAAAAFC']

# Rows of the catalogue that are views over tables, procedures, or misspelt codes.
VIEWS = {'AAAACAX', 'AAAACBD', 'AAAACBE', 'AAAACBT', 'AAAACC', 'AAAACZ', 'AAAADF'}

# Server-side tables the client never names (not in the catalogue); emitted with --server for
# the migration that adds them.
SERVER_TABLES = {
    'SRV_StockMove': ['IndexID', 'BillID', 'BillDetailID', 'BillType', 'Date', 'CompanyID',
                      'StockID', 'PositionID', 'ClientID', 'StockKind', 'WareID', 'LotID',
                      'Quantity', 'ReferQuantity', 'SumTo', 'OldAbolish'],
    'SRV_PriceTrack': ['IndexID', 'WareID', 'ClientID', 'UnitID', 'Side', 'Quantity', 'Price',
                       'Discount', 'Date'],
    # complaint feedback (C) and product problem (B) records
    'SRV_ServiceRecord': ['IndexID', 'Kind', 'CodeName', 'ServerBillID', 'AnswerTime',
                          'OverTime', 'ClientID', 'WareID', 'WareQty', 'WareDate', 'WareSerial',
                          'Trouble', 'Resolvent', 'Approve', 'Opinion', 'Memo', 'ServiceRenID',
                          'InputDate', 'PersonID'],
    # goods of an online-mall column
    'SRV_ColumnGoods': ['IndexID', 'ColumnID', 'WareID', 'UnitID', 'Quantity', 'Price', 'SumTo',
                        'Memo'],
    # partner licences, permits, authorisations and contracts
    'SRV_PartnerDocument': ['IndexID', 'ClientID', 'Kind', 'LongName', 'BusinessNo',
                            'LegalPerson', 'RegisterCapital', 'OperationMode', 'RegisterAddress',
                            'LicenseAuthority', 'EconomicNature', 'ValidDate', 'LicensingDate',
                            'EnterpriseType', 'BusinessImage', 'PermitName', 'PermitNo',
                            'UnitAddress', 'PermitExtent', 'PermitImage', 'AuthorizeNo',
                            'SalePerson', 'IdentityNumber', 'SaleArea', 'Memo', 'AuthorizeImage',
                            'ContractName', 'ContractNo', 'ContractAuthority', 'ContractDate',
                            'ContractExtent', 'ContractSumTo', 'ContractImage1',
                            'ContractImage2', 'ContractImage3', 'ContractImage4'],
}

# --- types ----------------------------------------------------------------------------------

INT_IDS = {n.lower() for n in ['CellID', 
    'BillID', 'BillDetailID', 'DetailID', 'IndexID', 'ID', 'AutoID', 'MemberTypeID',
    'CardTypeID', 'CardID', 'VipCardID', 'MemberCardID', 'STBillID', 'ABillID', 'BackBillID',
    'BakBillID', 'InBillID', 'InBillDetailID', 'CopyDetailID', 'GatheringBillID', 'ServerBillID',
    'ApplyBillID', 'MasterBillID', 'RepairBillID', 'CyBillID', 'ParentIndexID', 'ScaleID',
    'CheckedID', 'OrderMasterID', 'OrderDetailID', 'SourceMasterID', 'SourceDetailID',
    'RepairID', 'FreeID', 'RepairTimeID', 'StageID', 'RedOfBillID', 'SellID', 'PageID',
    'LabelID', 'LotID', 'RecordID', 'PromoteID']}
PER_TABLE = {
    ('AAAAADT', 'ServiceID'): 'INTEGER',
    ('AAAAACV', 'Limit'): 'TEXT',
}
INT_NAMES = {n.lower() for n in [
    'NodeSum', 'NodeIndex', 'NodeCount', 'isStop', 'OrderNo', 'deleted', 'Draft', 'SysRow',
    'AllotRow', 'STATS', 'Order', 'NUMBER', 'Orientation', 'BillType', 'cwFlag', 'PrintCount',
    'SaveTimes', 'Private', 'Execute', 'Abdicate', 'Tag', 'LineNumber', 'ColOrder', 'UnitNo',
    'UnitRowNumber', 'BillDefault', 'BillStep', 'Auditing', 'Direction', 'Choose', 'GridMode',
    'State', 'MultiMode', 'FreeType', 'ExportCount', 'FreeCount', 'UsedCount', 'CardState',
    'Levels', 'OrderOver', 'UserOver', 'VipSaveFlag', 'ShopBgState', 'SizeGridMode',
    'BalanceGridMode', 'AdjunctCount', 'FiscalYear', 'Period', 'SalaryYear', 'SalaryMonth',
    'ServeCount', 'ServeDone', 'SumServeCount', 'ServiceCount', 'ServiceDone', 'CountMax',
    'IsUpload', 'IsUpAppData', 'LineState', 'InBillType', 'OrderBillType', 'SourceBillType',
    'Type', 'type', 'StockType', 'ReplaceType', 'PlanType', 'WareOrder', 'UnitRowNumber',
    'InvoiceType', 'PLU_ID', 'ClientType', 'ValidMonth', 'DefSaveType', 'CodeLength',
    'LevyIndex', 'UpdateTag', 'CardApplied', 'StockKind', 'Side', 'LimitCount', 'NoticeSort',
    'ColumnSort', 'TitleType', 'UpdateTimes', 'PromotionIndex', 'GiftFlag', 'FirstCheck',
    'PositionHeight', 'PositionWidth', 'ChangeDay', 'ReceiveTimeLimit', 'UsefulLifeDay',
    'UsefulLifeMonth', 'AdjacentLifeDay', 'BeforeDate', 'NearUsefulLifee', 'Sex', 'HolderSex',
    'VipDayWeeks', 'ServeTerm', 'MachineStatus', 'DeleteFlag', 'ComputeFlag', 'UsedFlag',
    'OtherSalary', 'HaveFormula', 'CanModify', 'SetHide', 'LimitPeriodTime', 'LimitUserBegin',
    'LimitUserEnd', 'ExpandDetail', 'ZeroCostConfirmed', 'EligibleProve', 'WareNumber',
    'ForRetail', 'StrictSerial', 'Index']}
TEXT_NAMES = {n.lower() for n in [
    'OldAbolish', 'Abolish', 'InvMode', 'GetMethod', 'OperationMode', 'IfCheck', 'Number',
    'SNFormat', 'SubName', 'SubValue', 'TableName', 'FieldName', 'Limit', 'PassWord',
    'CheckCode', 'Formula', 'Trouble', 'FigureColor', 'FigureCustom1', 'FigureCustom2',
    'BarCode', 'TrueCode', 'STANDARD', 'PackageStd', 'PackStd', 'TaxNumber', 'TAXNUMBER',
    'NationTaxNumber', 'LandTaxNumber', 'Extend', 'VipDayArrays', 'ServeRequire', 'ServeMethod',
    'ServeMemo', 'BlockNumber', 'GermNumber', 'InspectNO', 'SerialNo', 'Line', 'Unit',
    'RepairStep', 'Content', 'TextContent', 'HolderRank', 'HolderLunar', 'Learning', 'JobTitle',
    'AccountCode', 'PlusCode', 'ProduceObject', 'ManageTypes', 'SaleScope', 'ServeMethod',
    'MachineNum', 'Intend', 'Remark', 'Explain', 'Description', 'MethodPay', 'BillNumberPrefix',
    'ServiceType', 'ServiceType1', 'ServiceType2', 'ServiceType3', 'ServiceType4', 'WareType',
    'ScaleType', 'ScalePluMode', 'CarClassName', 'AllFit', 'WorkTypeName', 'ExeStandard',
    'Kind', 'ManageClass', 'Approve', 'Opinion', 'Resolvent', 'RegisterCapital', 'BankACount',
    'WageAccount', 'HolderAdd', 'AddDescribe', 'InsureOddsReason', 'SenderTel',
    'SenderMovePhone', 'CWAccountID']}
DATE_NAMES = {n.lower() for n in [
    'Date', 'DateTimes', 'Birthday', 'HolderBirth', 'ToDate', 'NowDate', 'LastDate',
    'InputDate', 'MemoDate', 'SendDate', 'BuyDate', 'GetDate', 'RepairDate', 'RecordDate',
    'BeginDate', 'EndDate', 'BeginTime', 'EndTime', 'NoticeTime', 'StartTime', 'CreateTime',
    'ApplyDate', 'PlanDate', 'AnswerTime', 'OverTime']}
DATE_EXCLUDE = {'beforedate', 'repairdate'}  # goods columns counted in days
REAL_WORDS = ['sumto', 'price', 'quantity', 'qty', 'rate', 'money', 'total', 'discount',
              'amount', 'limit', 'integral', 'wage', 'bounty', 'capacity', 'weight', 'mileage',
              'charge', 'balance', 'percent', 'cost', 'parvalue', 'figurelength', 'figurewidth',
              'figureheight', 'value', 'tax', 'discountbegin', 'discountend', 'largess',
              'receive', 'payable', 'capital']
NOT_REAL_SUFFIX = ['name', 'code', 'number', 'no', 'id', 'caption', 'formula', 'symbol',
                   'memo', 'url', 'text', 'mode', 'type', 'flag', 'date', 'time', 'image',
                   'img', 'address', 'authority', 'extent', 'isdiscount']


def col_type(table, name):
    low = name.lower()
    if (table, name) in PER_TABLE:
        return PER_TABLE[(table, name)]
    if low in INT_IDS:
        return 'INTEGER'
    if low in TEXT_NAMES:
        return 'TEXT'
    if low in INT_NAMES:
        return 'INTEGER'
    if low in DATE_NAMES or ((low.endswith('date') or low.endswith('time'))
                             and low not in DATE_EXCLUDE and not low.endswith('times')):
        return 'DATETIME'
    if re.match(r'^(?i:is|can|use|has)[A-Z_]', name) or re.match(r'^Birth[A-Za-z]*Is', name):
        return 'INTEGER'
    if low.endswith('id') or low.endswith('_id'):
        return 'TEXT'
    if low.endswith('flag') or low.endswith('mode') \
            or (low.endswith('count') and not low.endswith('discount')) \
            or low.endswith('enable') or low.endswith('step'):
        return 'INTEGER'
    if not any(low.endswith(s) for s in NOT_REAL_SUFFIX):
        if any(w in low for w in REAL_WORDS) or re.match(r'^(sumto|unitrate|prepprice)', low):
            return 'REAL'
    if re.match(r'^(sumto\d+|prepprice\d+|memberprice\d+|intoprice\d*|doublefield[a-z]|'
                r'vipmemberdis\d|warningup|warningdown)$', low):
        return 'REAL'
    if low in ('tax', 'discount', 'price', 'quantity'):
        return 'REAL'
    return 'TEXT'


def default_for(t):
    return {'INTEGER': ' DEFAULT 0', 'REAL': ' DEFAULT 0', 'TEXT': " DEFAULT ''"}.get(t, '')


def q(name):
    return '"' + name.replace('"', '""') + '"'


def main():
    rows = [l.rstrip('\n').split('\t') for l in open(sys.argv[1], encoding='utf-8')][1:]
    tables = {}

    def add(table, names):
        cols = tables.setdefault(table, {})
        for n in names:
            low = n.lower()
            if low not in cols:
                cols[low] = n
            elif cols[low].isupper() or cols[low].islower():
                # prefer a mixed-case spelling over SUBNAME / nodesum
                if not (n.isupper() or n.islower()):
                    cols[low] = n

    for r in rows:
        name, meaning, fields = r[0].strip(), r[2], r[3]
        if not TABLE_CODE.match(name) or name in VIEWS or 'procedure' in meaning:
            continue
        base = []
        if name in TREE_TABLES:
            base += TREE
        if name in LINE_TABLES:
            base += LINE
        if name in JOURNAL_TABLES:
            base += ['IndexID'] + LINE
        if name in MASTER_TABLES:
            base += MASTER
        if name in COLOR_SIZE_TABLES:
            base += COLOR_SIZE
        add(name, base)
        add(name, field_names(fields))
        add(name, EXTRA.get(name, []))
    if '--server' in sys.argv:
        tables.clear()
        for name, cols in SERVER_TABLES.items():
            add(name, cols)

    out = [] if '--server' in sys.argv else [
        '-- Base schema of an account set. Generated by server/schema/tools/gen_ddl.py from the',
        '-- table catalogue; edit the generator, not this file, and never edit it after release:',
        '-- later changes are new migrations.', '']
    for table in sorted(tables):
        cols = list(tables[table].values())
        lows = [c.lower() for c in cols]
        if not cols:
            cols, lows = ['IndexID'], ['indexid']
        if table in MASTER_TABLES:
            key = 'billid'
        elif table in LINE_TABLES:
            key = 'billdetailid'
        elif table == 'AAAAACW':
            key = 'cardid'
        elif table == 'AAAAACZ':
            key = 'membertypeid'
        elif table in CELL_TABLES:
            cols.insert(0, 'CellID')
            lows.insert(0, 'cellid')
            key = 'cellid'
        elif table == 'AAAAAFM':
            key = 'index'
        elif table == 'AAAAACV':
            key = 'personid'
        elif table == 'AAAAAFH':
            key = 'subname'
        elif 'indexid' in lows:
            key = 'indexid'
        elif table in ('AAAAABN', 'AAAAABO', 'AAAAABP', 'AAAABZB') and 'id' in lows:
            key = 'id'
        else:
            key = None
        if key is None and table not in ('AAAAAAF',):
            # every table gets an identity: the catalogue lists no key for it
            cols.insert(0, 'IndexID')
            lows.insert(0, 'indexid')
            key = 'indexid'
        if key and key in lows:
            i = lows.index(key)
            cols.insert(0, cols.pop(i))
            lows.insert(0, lows.pop(i))
        defs = []
        for c in cols:
            t = col_type(table, c)
            if key and c.lower() == key:
                if t == 'INTEGER':
                    defs.append('%s INTEGER PRIMARY KEY AUTOINCREMENT' % q(c))
                else:
                    coll = ' COLLATE NOCASE' if key == 'subname' else ''
                    defs.append('%s TEXT PRIMARY KEY%s' % (q(c), coll))
                continue
            d = default_for(t)
            if (table, c) == ('AAAAAAM', 'CanData'):
                d = ' DEFAULT 1'  # the rights copy leaves it out: seeing the stock is the default
            if c.lower() in ('oldabolish', 'abolish'):
                d = " DEFAULT 'F'"
            defs.append('%s %s%s' % (q(c), t, d))
        out.append('CREATE TABLE %s (\n  %s\n);' % (table, ',\n  '.join(defs)))
        idx = []
        s = set(lows)
        if table in TREE_TABLES:
            idx.append(('SelfID', 'UNIQUE', ['SelfID']))
            idx.append(('ParentID', '', ['ParentID']))
        elif 'selfid' in s and key != 'selfid':
            idx.append(('SelfID', '', ['SelfID']))
        if 'billid' in s and key != 'billid':
            idx.append(('BillID', '', ['BillID']))
        if table in MASTER_TABLES:
            idx.append(('BillTypeDate', '', ['BillType', 'Date']))
            idx.append(('Date', '', ['Date']))
        if 'wareid' in s and 'stockid' in s:
            idx.append(('WareStock', '', ['WareID', 'StockID']))
        elif 'wareid' in s:
            idx.append(('WareID', '', ['WareID']))
        if table in CELL_TABLES:
            idx.append(('IndexID', '', ['IndexID']))
        if 'detailid' in s and table in COLOR_SIZE_TABLES:
            idx.append(('DetailID', '', ['DetailID']))
        if 'clientid' in s and table in ('AAAAABW', 'AAAAACW', 'AAAABZI'):
            idx.append(('ClientID', '', ['ClientID']))
        uniq = {
            'AAAAAAA': ['CompanyID', 'AccountID'],
            'AAAAAAF': ['LongName'],
            'AAAAAAM': ['PersonID', 'TableName', 'SelfID'],
            'AAAAABQ': ['BillType'],
            'AAAAABW': ['ClientID', 'CompanyID'],
            'AAAAACEH': None,
            'AAAACEH': ['MachineNum', 'BillType'],
            'AAAAAFQ': ['Order'],
            'AAAACHN': ['SUBNAME'],
            'AAAAADK': None,
            'AAAAAFX': ['WareID', 'UnitID'],
            'AAAABYW': ['STBillID'],
        }.get(table)
        if uniq:
            idx.append(('Key', 'UNIQUE', uniq))
        for suffix, kind, icols in idx:
            coll = ' COLLATE NOCASE' if table == 'AAAACHN' else ''
            out.append('CREATE %sINDEX %s ON %s(%s);' % (
                kind + ' ' if kind else '', q('ix_%s_%s' % (table, suffix)), table,
                ', '.join(q(tables[table].get(c.lower(), c)) + coll for c in icols)))
        out.append('')
    print('\n'.join(out))


if __name__ == '__main__':
    main()
