/*
 * Each function hands out a grid's row definitions as a const reference to a vector, so callers
 * share the tables and cannot alter them. The three transfer grids share one function and are told
 * apart by its index.
 */
#pragma once
// The rows of the vehicle dialog's property grids.
#include "repair/BasicInfoCar_QX.h"

#include <vector>

namespace carrows {
const std::vector<TCarRowDef>& basic1();
const std::vector<TCarRowDef>& basic2();
const std::vector<TCarRowDef>& owner1();
const std::vector<TCarRowDef>& owner2();
const std::vector<TCarRowDef>& contact1();
const std::vector<TCarRowDef>& contact2();
const std::vector<TCarRowDef>& service1();
const std::vector<TCarRowDef>& service2();
const std::vector<TCarRowDef>& service3();
const std::vector<TCarRowDef>& sell1();
const std::vector<TCarRowDef>& sell2();
const std::vector<TCarRowDef>& transfer(int which); // 0 first, 1 second, 2 third
const std::vector<TCarRowDef>& member();
} // namespace carrows
