-- The options that price a new bill line, and the one that gives a line a unit of its own (the
-- unit column and its picker), are listed under what they do, so that the owner can find them
-- in 系统配置; a caption already changed stays.
UPDATE AAAAAFQ SET ShortName = '新增进货单据行带出最近进价' WHERE "Order" = 1 AND ShortName = '系统选项1';
UPDATE AAAAAFQ SET ShortName = '新增销售单据行按单位价格方式带出售价' WHERE "Order" = 2 AND ShortName = '系统选项2';
UPDATE AAAAAFQ SET ShortName = '价格跟踪时带出上次折扣' WHERE "Order" = 47 AND ShortName = '系统选项47';
UPDATE AAAAAFQ SET ShortName = '启动双单位功能' WHERE "Order" = 29 AND ShortName = '系统选项29';
