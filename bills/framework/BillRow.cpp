#include "bills/framework/BillRow.h"
