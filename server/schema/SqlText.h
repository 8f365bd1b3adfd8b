/*
 * Gives the schema code link-time access to the SQL scripts as plain C strings, so that no script
 * has to be opened at run time. The header only declares the pointers; each one that is used needs
 * exactly one definition with the same name and namespace, or the link fails. No length travels
 * with a text, so a reader that treats it as a C string stops at the first zero byte. Declaring a
 * script here neither runs it nor gives it a place in any sequence.
 */
#pragma once
// The SQL files of ddl/, embedded at build time (see EmbedSql.cmake).

namespace schema::sqltext {

// Both the text and the pointer are const. A const object at namespace scope has internal linkage
// by default in C++, so extern is what lets every including file share the one definition.
extern const char* const s0001_base;
extern const char* const s0002_server_ledger;
extern const char* const s0003_views;
extern const char* const s0004_worklog;
extern const char* const s0005_sale_limits;
extern const char* const s0006_bill_counter_date;
extern const char* const s0007_line_sequence_guard;
extern const char* const s0008_goods_combo;
extern const char* const s0009_param_secrets;
extern const char* const s0010_master_lookups;
extern const char* const s0011_partner_stock;
extern const char* const s0012_memo_author;
extern const char* const s0013_repair_master;
extern const char* const s0014_service_records;
extern const char* const s0015_production_templates;
extern const char* const s0018_stock_check;
extern const char* const s0019_repair_orders;
extern const char* const s0020_rights_apply_money_master;
extern const char* const s0021_repair_line_keys;
extern const char* const s0024_collate_marks;
extern const char* const s0026_opening_lines;
extern const char* const s0027_retail_settle_errors;
extern const char* const s0028_repair_allot_shares;
extern const char* const s0030_price_track_marks;
extern const char* const s0032_alarm_delays;
extern const char* const s0035_manage_charges;
// Position in this list is no guide to order: 0035 stands before 0033 and 0034, and the numbers
// have gaps, as from 0015 to 0018.
extern const char* const s0033_month_close;
extern const char* const s0034_caller_id;
extern const char* const s0037_cloud_taken;
extern const char* const s0042_order_defaults;
extern const char* const s0044_bill_memo_rows;
extern const char* const s0046_offline_upload;
extern const char* const s0047_bill_extras;
extern const char* const s0048_repair_car_marks;
extern const char* const s0053_line_account_types;
extern const char* const s0056_order_stores;
extern const char* const s0057_consignment_stock;
extern const char* const s0058_report_indexes;
extern const char* const s0059_analysis_indexes;
extern const char* const s0060_workshop_indexes;
extern const char* const s0063_repair_setup;
extern const char* const s0064_repair_insure_visits;
extern const char* const s0066_salary;
extern const char* const s0067_serial_indexes;
extern const char* const s0068_tool_stock_direction;
extern const char* const s0069_repair_item_counts;
extern const char* const s0070_serial_day_indexes;
extern const char* const s0071_invoice_marks;
extern const char* const s0072_money_queries;
extern const char* const s0073_line_payer_sums;
extern const char* const s0074_chain_exchange;
extern const char* const s0075_cash_adjustments;
extern const char* const s0076_tool_stock_log;
extern const char* const s0077_mall_column_rows;
extern const char* const s0078_supervision_secrets;
extern const char* const s0079_goods_import;
extern const char* const s0084_watched_goods;
extern const char* const s0085_stock_move_sums;
extern const char* const s0086_convey_bills;
extern const char* const s0090_shop_prices_periods;
extern const char* const s0093_full_set_indexes;
extern const char* const s0095_sales_line_sums;
extern const char* const s0097_lot_sums;
extern const char* const s0099_sales_line_totals;
extern const char* const s0101_lookup_indexes;
extern const char* const s0103_line_option_names;
extern const char* const s0105_settle_option_name;
extern const char* const s0106_default_item_accounts;
extern const char* const s0107_check_save_tags;
extern const char* const s0109_credit_option_name;
// The one name without a number, so code that derives a step number from the names has to treat it
// apart.
extern const char* const sseed;

} // namespace schema::sqltext
