#pragma once
// The broker maintenance scripts of the drop folder ("cvstrans\*.SMX"): XML
// with the root "MAINTAINSQL" and "FILE" elements, each naming a database of
// the data root (attribute "name"), a version condition on it ("version":
// empty, or "大於", "小於" or "等於" and a number, against Version of the last
// DBInfo row) and its SQL (statements separated by ";"). The folder takes
// files from outside, so a script runs only inside the data root: a name
// outside it is refused, each element's statements run in one transaction
// on a connection that refuses ATTACH, DETACH and extension loading, and a
// refused statement is traced while the others run.
#include <string>

// Every "*.SMX" of the folder (its program path, e.g. "cvstrans\"); the
// number of statements run.
int iApplyDropMaintainSql(const std::string& sFolder);
// One script's text; the number of statements run.
int iApplyMaintainSqlText(const std::string& sText, const std::string& sScript);
