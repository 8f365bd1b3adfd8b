// The rows of the vehicle dialog's grids, in grid order.
#include "repair/CarGridRows.h"

namespace carrows {

using R = TCarRowDef;

// The vector is built on the first call and the same one is returned from then on, so references
// to it and its rows stay good while the program runs. The other row functions returning a
// reference work the same way.
const std::vector<R>& basic1()
{
    // Fields go by position: caption, column, a second column with its own caption, two letters,
    // then a list and the column taken from it. A row that needs a later field must fill the
    // earlier ones, hence the nullptr pairs. The 车型 row, for example, shows CarTypeName, pairs it
    // with CarTypeCode under the caption 车型编号, and draws on 车型名称 in CarTypeInfo. LongName is the
    // plate number here; the prefixed cLongName, pLongName and iLongName in other groups belong to
    // the owner, the person who filed the record and the insurer.
    static const std::vector<R> rows{
        {"档案号", "CodeName"},
        {"识别号VIN", "VINNumber"},
        {"车牌号码", "LongName", nullptr, nullptr, 'L', 't', "RegisterInfo", "车牌前缀名称"},
        {"车型", "CarTypeName", "CarTypeCode", "车型编号", 'L', 't', "CarTypeInfo", "车型名称"},
        {"厂牌", "FactoryName", "FactoryCode", "厂牌编号", 'L', 't', "FactoryInfo", "厂牌"},
        {"品牌", "BrandName", "BrandCode", "品牌编号", 'L', 't', "BrandInfo", "品牌名称"},
        {"自编号", "OwnNumber"},
        {"发动机号", "EngineNo"},
        {"发动机名称", "EngineName"},
        {"发动机类型", "EngineClass"},
        {"发动机型号", "EngineType"},
        {"发动机订货号", "EngineOrderNo"},
        {"变速箱号码", "BoxNo"},
        {"变速箱型号", "BoxType"},
        {"换档方式", "GradeType"},
        {"车系", "CarClassName", "CarClassCode", "车系编号", 'L', 't', "CarClassInfo", "车系名称"},
        {"车辆类型", "CarKindName", "CarKindCode", "车辆类型编号", 'L', 't', "CarKindInfo", "车类名称"},
        {"车型年款", "CarYearName", "CarYearCode", "车型年款编号", 'L', 't', "CarYearInfo", "年款名称"},
        {"颜色代码", "CarColorCode", nullptr, nullptr, 'L', 't', "QxColorInfo", "颜色代码"},
        {"颜色名称", "CarColorName", nullptr, nullptr, 'L', 't', "QxColorInfo", "颜色名称"},
        {"排气量", "ExhaustQty", nullptr, nullptr, ' ', 'n'},
    };
    return rows;
}

// The second half of the basic data, kept apart from basic1 so that each can be handed out as its
// own set of rows.
const std::vector<R>& basic2()
{
    // The person who filed the record is shown by pLongName and paired with AuditingManID. The
    // rows with 'L' here take the code column of their list and have no second column, so the code
    // itself is the value shown. The plate colour is held in BodyColor: go by the caption and the
    // list, not by the column name.
    static const std::vector<R> rows{
        {"音响密码", "RadioCode"},
        {"等级", "Levels"},
        {"钥匙号A", "KeyCodeA"},
        {"钥匙号B", "keyCodeB"},
        {"油漆代码", "OilPaintNo"},
        {"建档人", "pLongName", "AuditingManID", "建档人ID", 'E', 'd'},
        {"建档日期", "AuditingDate", nullptr, nullptr, 'D'},
        {"装备", "Setup"},
        {"生产年份", "ProduceYear"},
        {"生产日期", "ProduceDate", nullptr, nullptr, 'D'},
        {"燃料代码", "Fuel", nullptr, nullptr, 'L', 't', "FuelTypeInfo", "燃料代码"},
        {"前桥编码", "PreBridgeCode"},
        {"前桥名称", "PreBridgeName"},
        {"后桥编码", "LastBridgeCode"},
        {"后桥名称", "LastBridgeName"},
        {"发动机走保编号", "EngineInsureNo"},
        {"底盘走保编号", "VINInsureNo"},
        {"车牌颜色代码", "BodyColor", nullptr, nullptr, 'L', 't', "PlateColorInfo", "颜色代码"},
        {"内饰风格", "InnerApparel"},
        {"车架号", "CarcaseCode"},
    };
    return rows;
}

// The owner's identity and addresses; owner2 goes on with the personal details.
const std::vector<R>& owner1()
{
    // The first two rows describe one client by code and by name, and only the code row carries
    // ClientID. From 车主类型 on, the columns all start with MasterMan and hold the owner's details as
    // separate values.
    static const std::vector<R> rows{
        {"车主代码", "cCodeName", "ClientID", "ClientID车主ID", 'B', '-'},
        {"车主名称", "cLongName", nullptr, nullptr, 'B', '-'},
        {"车主类型", "MasterManType"},
        {"车主种类", "MasterManClass"},
        {"车主性别", "MasterManSex", nullptr, nullptr, 'S'},
        {"车主手机", "MasterManMovePhone"},
        {"车主电话", "MasterManTelePhone"},
        {"车主家庭电话", "MasterManHomeTelePhone"},
        {"车主地址", "MasterManAddress"},
        {"车主地址邮编", "MasterManAddPostNo"},
        {"车主住址", "MasterManLive"},
        {"车主住址邮编", "MasterManLivePostNo"},
        {"车主国籍", "MasterManCountry"},
        {"车主省份", "MasterManProvince"},
        {"车主城市", "MasterManCity"},
        {"车主街区", "MasterManStreet"},
        {"车主主页", "MasterManHomePage"},
        {"车主证件号码", "MasterManCertNo"},
    };
    return rows;
}

// The personal rows the owner and the contact share, captions and columns under the prefix.
std::vector<R> personRows(const char* const* captions, const char* const* columns)
{
    // Returned by value, since owner2 adds rows of its own before keeping the result.
    std::vector<R> rows;
    // The pointers carry no length, so both arrays must have at least 13 entries, with caption and
    // column at the same index. Index 0 has to be the birth date, which gets 'D', and index 2 the
    // monthly income, which gets 'n'. For the owner, i = 2 gives 车主家庭月收入 with MasterManHomeRec, '
    // ' and 'n'. Inserting an entry before these would shift the letters onto the wrong rows.
    for (int i = 0; i < 13; ++i)
        rows.push_back({captions[i], columns[i], nullptr, nullptr, i == 0 ? 'D' : ' ', i == 2 ? 'n' : 't'});
    return rows;
}

// The 13 shared personal rows followed by two for the driver, 15 in all.
const std::vector<R>& owner2()
{
    static const char* const captions[] = {"车主出生日期", "车主婚姻状况", "车主家庭月收入", "车主工作单位", "车主工作电话",
                                           "车主传真号码", "车主E-Mail地址", "车主职业", "车主工作行业", "车主职务",
                                           "车主籍贯", "车主学历", "车主爱好"};
    static const char* const columns[] = {"MasterManBirthday", "MasterManMarriage", "MasterManHomeRec", "MasterManJob",
                                          "MasterManJobTel", "MasterManFax", "MasterManEMail", "MasterManWork",
                                          "MasterManTrade", "MasterManDuty", "MasterManNative", "MasterManKnow",
                                          "MasterManLike"};
    // The lambda is called on the spot, so the driver rows are added while the static is being
    // initialised and the vector can be const. It needs no capture because captions and columns
    // are static too.
    static const std::vector<R> rows = [] {
        std::vector<R> r = personRows(captions, columns);
        r.push_back({"驾驶员", "DriverName"});
        r.push_back({"驾驶员电话", "DriverMovephone"});
        return r;
    }();
    return rows;
}

// The contact's counterpart of owner1. There is no client row to pick from: the name is a plain
// row of its own.
const std::vector<R>& contact1()
{
    // From the sex row on, the 14 rows follow owner1 in the same order and with the same column
    // endings, LinkMan standing in place of MasterMan. A row added to one usually wants its
    // partner in the other.
    static const std::vector<R> rows{
        {"联系人", "LinkMan"},
        {"联系人性别", "LinkManSex", nullptr, nullptr, 'S'},
        {"联系人手机", "LinkManMovePhone"},
        {"联系人电话", "LinkManTelePhone"},
        {"联系人家庭电话", "LinkManHomeTelePhone"},
        {"联系人地址", "LinkManAddress"},
        {"联系人地址邮编", "LinkManAddPostNo"},
        {"联系人住址", "LinkManLive"},
        {"联系人住址邮编", "LinkManLivePostNo"},
        {"联系人国籍", "LinkManCountry"},
        {"联系人省份", "LinkManProvince"},
        {"联系人城市", "LinkManCity"},
        {"联系人街区", "LinkManStreet"},
        {"联系人主页", "LinkManHomePage"},
        {"联系人证件号码", "LinkManCertNo"},
    };
    return rows;
}

const std::vector<R>& contact2()
{
    // The order must match that of the owner's arrays, because personRows gives out its letters by
    // index alone.
    static const char* const captions[] = {"联系人出生日期", "联系人婚姻状况", "联系人家庭月收入", "联系人工作单位",
                                           "联系人工作电话", "联系人传真号码", "联系人E-Mail地址", "联系人职业",
                                           "联系人工作行业", "联系人职务", "联系人籍贯", "联系人学历", "联系人爱好"};
    static const char* const columns[] = {"LinkManBirthday", "LinkManMarriage", "LinkManHomeRec", "LinkManJob",
                                          "LinkManJobTel", "LinkManFax", "LinkManEMail", "LinkManWork",
                                          "LinkManTrade", "LinkManDuty", "LinkManNative", "LinkManKnow",
                                          "LinkManLike"};
    // Nothing is added after the shared rows, so the contact has 13 where the owner has 15.
    static const std::vector<R> rows = personRows(captions, columns);
    return rows;
}

// Use, discounts, insurance and the people dealing with the client; visits and follow-up dates
// come in service2 and service3.
const std::vector<R>& service1()
{
    // The insurer, the broker and the receiving clerk each show a name and keep an ID in the
    // second column, with 'd' as the type letter. The insurer and the broker have 'B', while the
    // clerk has 'E', as the person who filed the record does in basic2. Yes/no rows pair 'C' with
    // 'i' here and in the later groups. 使用性质 takes the code column of its list, not a name.
    static const std::vector<R> rows{
        {"月行驶里程", "MileagePerMonth", nullptr, nullptr, ' ', 'n'},
        {"是否警示客户", "IsWarnClient", nullptr, nullptr, 'C', 'i'},
        {"警示信息", "WarnMessage"},
        {"工时折扣率", "RepairDiscount", nullptr, nullptr, ' ', 'n'},
        {"零件折扣率", "PartDiscount", nullptr, nullptr, ' ', 'n'},
        {"行驶环境", "RunEnviron"},
        {"使用性质", "UseFor", nullptr, nullptr, 'L', 't', "UseNatureInfo", "使用性质代码"},
        {"保险公司", "iLongName", "InsureID", "保险公司ID", 'B', 'd'},
        {"保单号", "InsureNo"},
        {"险种", "InsureType"},
        {"买保险时间", "InsureBDate", nullptr, nullptr, 'D'},
        {"买保险里程", "InsureBMileage", nullptr, nullptr, ' ', 'n'},
        {"保险到期日", "InsureEDate", nullptr, nullptr, 'D'},
        {"保险到期时里程", "InsureEMileage", nullptr, nullptr, ' ', 'n'},
        {"继保提醒日", "InsureAwokeDate", nullptr, nullptr, 'D'},
        {"提醒方式", "InsureAwokeMode"},
        {"是否预约", "IsAppoint", nullptr, nullptr, 'C', 'i'},
        {"车主回复", "ClientBack"},
        {"经纪人", "EconomyMan", "EconomyManID", "经纪人ID", 'B', 'd'},
        {"接车员", "ReceiveManName", "ReceiveManID", "接车员ID", 'E', 'd'},
    };
    return rows;
}

// Visit history, warranty limits and greetings.
const std::vector<R>& service2()
{
    // The warranty has two limits, a mileage with 'n' and an end date with 'D', so they are
    // separate rows. Amounts, mileages and the repair count all have 'n', and a blank kind letter
    // is written out only to reach that type letter.
    static const std::vector<R> rows{
        {"首次入厂日期", "FirstInDate", nullptr, nullptr, 'D'},
        {"上次入厂日期", "LastInDate", nullptr, nullptr, 'D'},
        {"上次出厂日期", "LastOutDate", nullptr, nullptr, 'D'},
        {"上次接车单号", "LastBillNumber"},
        {"上次入厂里程", "LastInMileage", nullptr, nullptr, ' ', 'n'},
        {"历史维修费", "HisRepairSumTo", nullptr, nullptr, ' ', 'n'},
        {"历史维修次数", "HisRepairQty", nullptr, nullptr, ' ', 'n'},
        {"上次维修机油费", "LastRepairOilSumTo", nullptr, nullptr, ' ', 'n'},
        {"保修期限里程", "RepairEndMileage", nullptr, nullptr, ' ', 'n'},
        {"保修起始日期", "RepairBeginDay", nullptr, nullptr, 'D'},
        {"保修期限日期", "RepairEndDay", nullptr, nullptr, 'D'},
        {"保修提醒日", "RepairAwokeDate", nullptr, nullptr, 'D'},
        {"保修提醒方式", "RepairAwokeMode"},
        {"生日祝贺日期", "BirthdayGreetDate", nullptr, nullptr, 'D'},
        {"生日祝贺方式", "BirthdayGreetMode"},
        {"生日祝贺语", "BirthdayGreetMessage"},
        {"换表前里程", "BeforChangeMileage", nullptr, nullptr, ' ', 'n'},
        {"换表日期", "ChangeDate", nullptr, nullptr, 'D'},
        {"累计欠款", "ShouldReceiveSumTo", nullptr, nullptr, ' ', 'n'},
    };
    return rows;
}

// Dates on which something falls due, then where the client came from and why one was lost.
const std::vector<R>& service3()
{
    // Servicing falls due by date and by mileage, in ShouldMaintDate and ShouldMaintMileage. The
    // lost-client rows start with the flag IsLose; the reason and direction after it are plain
    // text rows and are not tied to the flag here.
    static const std::vector<R> rows{
        {"售后应回访日", "SaleVisitDate", nullptr, nullptr, 'D'},
        {"维修应回访日", "RepairVisitDate", nullptr, nullptr, 'D'},
        {"应保养维修日", "ShouldMaintDate", nullptr, nullptr, 'D'},
        {"应保养维修里程", "ShouldMaintMileage", nullptr, nullptr, ' ', 'n'},
        {"投诉应解决日", "RequestSolveDate", nullptr, nullptr, 'D'},
        {"投诉应回访日", "RequestVisitDate", nullptr, nullptr, 'D'},
        {"咨询应回复日", "ReferRestoreDate", nullptr, nullptr, 'D'},
        {"年审日期", "YearCheckDate", nullptr, nullptr, 'D'},
        {"初领行驶证日期", "DrawCertDate", nullptr, nullptr, 'D'},
        {"维修客户来源", "ClientComeFrom"},
        {"维修客户来厂原因", "ClientComeReason"},
        {"新车首保回厂日期", "FInsureDate"},
        {"新车首保未回厂原因", "FInsureReason"},
        {"新车首保流失原因", "FInsureLoseReason"},
        {"是否流失", "IsLose", nullptr, nullptr, 'C', 'i'},
        {"流失日期", "LoseDate"},
        {"流失原因", "LoseReason"},
        {"流失方向", "LoseDir"},
    };
    return rows;
}

// The sale of the vehicle and the car the client had before.
const std::vector<R>& sell1()
{
    // Two similar columns are easily confused: CertDate is the day the plates were issued and has
    // 'D', while CertNoDate holds the certificate number and is a plain row in spite of its name.
    static const std::vector<R> rows{
        {"售车公司", "SaleCompany"},
        {"售车日期", "SaleDate", nullptr, nullptr, 'D'},
        {"售车发票号码", "SaleInvoice"},
        {"是否本厂出售", "IsSelfSale", nullptr, nullptr, 'C', 'i'},
        {"交车日期", "HandDate", nullptr, nullptr, 'D'},
        {"保修证号", "WarrantyNo"},
        {"购车里程数", "MileageOnSale", nullptr, nullptr, ' ', 'n'},
        {"上牌日期", "CertDate", nullptr, nullptr, 'D'},
        {"合格证号", "CertNoDate"},
        {"促使原因", "BringReason"},
        {"原因分类", "ReasonClass"},
        {"销售顾问", "SaleAdviser"},
        {"原有车型", "OldCarType"},
        {"原车购买年", "OldCarBuyYear"},
        {"售车申报反馈状态", "SaleFeedState"},
        {"售车申报反馈说明", "SaleFeedComm"},
        {"售车申报反馈日期", "SaleFeedDate", nullptr, nullptr, 'D'},
    };
    return rows;
}

// Two people can differ from the owner: the one who decided on the purchase, under Decision, and
// the one who collected the car, under GetMan.
const std::vector<R>& sell2()
{
    static const std::vector<R> rows{
        {"决策人姓名", "DecisionName"},
        {"决策人性别", "DecisionSex", nullptr, nullptr, 'S'},
        {"决策人电话", "DecisionTelephone"},
        {"决策人手机", "DecisionMovephone"},
        {"决策人职位", "DecisionPos"},
        {"决策人地址", "DecisionAddress"},
        {"提车人姓名", "GetManName"},
        {"提车人证件号", "GetManCertNo"},
    };
    return rows;
}

// which must be 0, 1 or 2, as it indexes the array directly. The three groups have the same
// captions, and only the first letter of the column, F, S or T, tells them apart: transfer(1)
// gives 地址 with SSaleMasterAddress as its third row.
const std::vector<R>& transfer(int which)
{
    // All rows here have 'X' and '-', the transfer date included, so it does not carry the 'D' of
    // other dates. A change to one group has to be made in all three to keep them alike.
    static const std::vector<R> rows[] = {
        {{"原车主", "FSaleMasterName", nullptr, nullptr, 'X', '-'},
         {"联系电话", "FSaleMasterTelephone", nullptr, nullptr, 'X', '-'},
         {"地址", "FSaleMasterAddress", nullptr, nullptr, 'X', '-'},
         {"车牌", "FSaleMasterCert", nullptr, nullptr, 'X', '-'},
         {"过户日期", "FSaleDate", nullptr, nullptr, 'X', '-'}},
        {{"原车主", "SSaleMasterName", nullptr, nullptr, 'X', '-'},
         {"联系电话", "SSaleMasterTelephone", nullptr, nullptr, 'X', '-'},
         {"地址", "SSaleMasterAddress", nullptr, nullptr, 'X', '-'},
         {"车牌", "SSaleMasterCert", nullptr, nullptr, 'X', '-'},
         {"过户日期", "SSaleDate", nullptr, nullptr, 'X', '-'}},
        {{"原车主", "TSaleMasterName", nullptr, nullptr, 'X', '-'},
         {"联系电话", "TSaleMasterTelephone", nullptr, nullptr, 'X', '-'},
         {"地址", "TSaleMasterAddress", nullptr, nullptr, 'X', '-'},
         {"车牌", "TSaleMasterCert", nullptr, nullptr, 'X', '-'},
         {"过户日期", "TSaleDate", nullptr, nullptr, 'X', '-'}},
    };
    return rows[which];
}

// Membership data; the card is tied in through VipCardID, the second column of the first row.
const std::vector<R>& member()
{
    // MemberType and MemberNo have the same 'X' and '-' as the transfer rows, unlike the other
    // member rows. The membership years have 'i', while the discount and the points have 'n'.
    static const std::vector<R> rows{
        {"会员ID", "MemberID", "VipCardID", "会员卡ID"},
        {"会员类别", "MemberType", nullptr, nullptr, 'X', '-'},
        {"会员卡号", "MemberNo", nullptr, nullptr, 'X', '-'},
        {"会员有效日期", "MemberUseDate", nullptr, nullptr, 'D'},
        {"会员创建日期", "MemberCreateDate", nullptr, nullptr, 'D'},
        {"会员入会日期", "MemberInDate", nullptr, nullptr, 'D'},
        {"会员年限", "MemberYear", nullptr, nullptr, ' ', 'i'},
        {"会员备注", "MemberMemo"},
        {"是否寄免费洗车券", "IsSendWashCard", nullptr, nullptr, 'C', 'i'},
        {"是否寄车主资料", "IsSendMasterMes", nullptr, nullptr, 'C', 'i'},
        {"入会介绍人", "MemberIntroName"},
        {"会员特别优惠", "MemberDiscount", nullptr, nullptr, ' ', 'n'},
        {"会员积分", "MemberCent", nullptr, nullptr, ' ', 'n'},
    };
    return rows;
}

} // namespace carrows
