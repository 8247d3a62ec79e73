#pragma once
// The fixed in-memory records of the fundamentals readers, one per table
// layout of BASIC.DB, the fields in the column order of their table. A NULL
// cell reads as the mark of its kind: 9999 (16-bit), 99999999 (32-bit),
// 9.999999046325684 (figures, the float 9.999999 widened), an empty text. A
// text of b bytes keeps at most b - 1 bytes of its column. The quarterly
// records hold their figures in ad[] in the table's column order.
#include "fundamentals/BasicStockReader.h"

#include <cstdint>

// NULL figure: the single-precision 9.999999 widened to double.
constexpr double kBasNullDouble = 9.999999046325684;

struct T_BAS_CORBAS {
    int16_t type;
    char id[7];
    char ct_code[6];
    char nm[20];
    char nm_e[40];
    char tsecode[6];
    char otccode[6];
    int16_t fin_rmk;
    int16_t acc_mm;
};

struct T_BAS_BBSCOR {
    int16_t type;
    char id[7];
    char ct_code[9];
    char nm_c[28];
    int32_t est_date;
    char pre[14];
    char gel[14];
    char addr[60];
    char tel[15];
    char fax[15];
    char note[120];
};

// type, id, yqtr, then N figures.
template <int N>
struct T_BAS_QUARTER_RECORD {
    int16_t sType = 0;
    char szId[7] = {};
    int16_t sYqtr = 0;
    double ad[N] = {};
};

// INCOME_STAT (pre-IFRS) and the IFRS income statements share one shape:
// the eleven figures in ad[0..10] by position.
using T_BAS_INCOME_STAT = T_BAS_INCOME_ROW;
using T_BAS_INCOME_STAT_IFRS = T_BAS_INCOME_ROW;
// CURR_ASSET … HOLDER_EQUITY.
using T_BAS_BLNC_SHEET = T_BAS_QUARTER_RECORD<13>;
// NET_WTH_P_SHARE … R_PRF_ASSET.
using T_BAS_FIN_ANALYSIS = T_BAS_FIN_ANALYSIS_ROW;
// TOTAL_ASSETS_IFRS … PARENT_EQUITY_IFRS; CAPITAL_STOCK_IFRS in ad[11].
using T_BAS_BLNC_SHEET_IFRS = T_BAS_QUARTER_RECORD<17>;
// CASH_OPERATE_IFRS, CASH_INVEST_IFRS, CASH_FINANCE_IFRS, EXCHANGE_RATE_IFRS,
// CURR_CASH_FLOW_IFRS.
using T_BAS_CASH_FLOW_IFRS = T_BAS_QUARTER_RECORD<5>;
using T_BAS_FIN_SOLD = T_BAS_FIN_SOLD_ROW;

// EARN_ANNOUNCE in hundredths: (x * 1000 + 5) / 10 truncated.
struct T_BAS_FIN_EARN {
    int16_t type;
    char id[7];
    int32_t ym;
    int32_t EARN_CT;
    int32_t EARN_ANNOUNCE;
    int32_t ACC_EARN;
    int32_t ACC_EARN_FIS;
};

struct T_BAS_FIC_DIV {
    int16_t type;
    char id[7];
    int16_t div_year;
    int32_t risu_b_date;
    double RISU_DATE;
    double TOTAL_DIV;
    double EARN_DIV;
    double CAP_DIV;
};

struct T_BAS_FIC_CASH {
    int16_t type;
    char id[7];
    int32_t cash_date;
    int16_t div_year;
    double cash_div;
};

struct T_BAS_FIC_MET {
    int16_t type;
    char id[7];
    int32_t meet_date;
    char meet_time[20];
    char meet_place[100];
    double meet_desti;
    double ele_drt_no;
    double ele_sup_no;
    double re_drt_no;
    double re_sup_no;
    double trn_bgn_dt;
    double trn_end_dt;
    char trn_lst_dt[15];
    char trn_place[21];
    char info_dept[21];
    char info_tel[21];
    char note[41];
};
