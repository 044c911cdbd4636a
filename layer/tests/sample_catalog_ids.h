// Record IDs of the sample catalog's folders and families, as the tests
// select, expand and compare them.
#pragma once

constexpr int kMechanical = 1, kStandard = 2, kBolts = 3, kHexBolt = 4, kNuts = 5, kWashers = 6,
              kBearings = 7, kPins = 8, kHexNut = 9, kWasher = 10, kBearing = 11;

// The parts ID of the hex bolts' data row 3, as the browser hands a part over.
constexpr char kBoltRow[] = "CATID=4\tDTID=3\t";
