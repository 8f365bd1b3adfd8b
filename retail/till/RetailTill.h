#pragma once
// The retail till's registration with the bill opener: bill types 117 and 118 open the till.
void InstallRetailTill();
