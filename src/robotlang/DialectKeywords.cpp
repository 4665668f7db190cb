/*
 * Holds the word tables of the two robot dialects and looks words up in them. A word's index is
 * its token number, so rows that play the same role stand at the same index in both sets, and the
 * fixed positions in namespace Wort rely on that order. Liste wraps an array with its size and
 * active length, the two constant sets bundle the wrapped tables in the order of Worttabelle, and
 * callers reach them by reference through the accessors at the end.
 */
#include "robotlang/DialectKeywords.h"

#include <iterator>

// Linear scan bounded by both lengths, so an active length larger than the table cannot read past
// it. With duplicates the lower index wins: FINE stands at 18 and 22 in MelfaMotion and is found
// as 18.
int Wortliste::Suche(std::string_view wort) const {
  for (int i = 0; i < AktiveLaenge && i < Groesse; ++i)
    if (wort == Eintraege[i]) return i;
  return -1;
}

namespace {

// ---- MELFA set --------------------------------------------------------------

const char* const MelfaMotion[] = {"MOV",  "MVS",   "MVR",  "MVR2", "MVR3", "MVC",   "MVA",  "OVRD",  "SPD",
                                   "CNT",  "ACCEL", "CMP",  "JNT",  "POS",  "JOVRD", "CMPG", "OADL",  "LOADSET",
                                   "FINE", "PREC",  "TORQ", "JRC",  "FINE", "SERVO", "WTH",  "WTHIF", "TYPE"};
// PTP and LIN take the places of MOV (0) and MVS (1), so both dialects yield the same token for
// the same kind of move. Replace a word in its slot; inserting one shifts the tokens behind it.
const char* const KrlMotion[] = {"PTP",  "LIN",   "MVR",  "MVR2", "mvr3", "MVC",   "mva",  "OVRD",  "SPD",
                                 "CNT",  "accel", "CMP",  "JNT",  "POS",  "JOVRD", "cmpg", "oadl",  "loadset",
                                 "fine", "prec",  "torq", "JRC",  "fine", "servo", "WTH",  "WTHIF", "TYPE"};

// REM at 0 to IS at 40 include the positions that Wort names, such as GOTO 7, DLY 14 and SKIP 33.
// A word moved here needs the same move in the other set and in those constants.
const char* const MelfaStatement[] = {"REM",   "IF",     "THEN",     "ELSE", "ENDIF",   "SELECT", "CASE",     "GOTO",
                                      "GOSUB", "RETURN", "RESET",    "ERR",  "CALLP",   "FPRM",   "DLY",      "HLT",
                                      "END",   "ON",     "FOR",      "NEXT", "WHILE",   "WEND",   "OPEN",     "PRINT",
                                      "INPUT", "CLOSE",  "COLCHECK", "COM",  "OFF",     "STOP",   "HOPEN",    "HCLOSE",
                                      "ERROR", "SKIP",   "WAIT",     "CLR",  "BREAK",   "TO",     "STEP",     "DEFAULT",
                                      "IS",    "repeat", "until",    "loop", "endloop", "exit",   "endswitch"};
// Counterparts share an index: SELECT and SWITCH are 5, HLT and HALT 15, NEXT and ENDFOR 19, WEND
// and ENDWHILE 21. The loop words from 41 on are spelled in upper case in this set alone.
const char* const KrlStatement[] = {
    "rem",   "IF",       "THEN",  "ELSE",  "ENDIF",   "SWITCH", "CASE",     "GOTO", "GOSUB", "RETURN",
    "reset", "err",      "CALLP", "FPRM",  "DLY",     "HALT",   "END",      "ON",   "FOR",   "ENDFOR",
    "WHILE", "ENDWHILE", "open",  "print", "input",   "close",  "colcheck", "com",  "off",   "stop",
    "HOPEN", "HCLOSE",   "error", "skip",  "WAIT",    "clr",    "BREAK",    "TO",   "STEP",  "DEFAULT",
    "is",    "REPEAT",   "UNTIL", "LOOP",  "ENDLOOP", "EXIT",   "ENDSWITCH"};

// JNT and POS are 4 and 5 here but 12 and 13 among the motion words, so a token number means
// something only together with its table.
const char* const MelfaDeclaration[] = {"DIM",  "DEF", "PLT", "ACT",  "JNT",  "POS",   "INTE",  "FLOAT", "DOUBLE",
                                        "CHAR", "IO",  "FN",  "TOOL", "BASE", "TITLE", "struc", "decl"};
const char* const KrlDeclaration[] = {"dim",  "DEF", "plt", "ACT",  "JNT",  "POS",   "INTE",  "FLOAT", "DOUBLE",
                                      "CHAR", "io",  "FN",  "TOOL", "BASE", "TITLE", "STRUC", "DECL"};

// RESET and ERR also stand in MelfaStatement at 10 and 11; which meaning a word gets depends on
// the table that is searched first.
const char* const MelfaMultitask[] = {"XLOAD", "XRUN", "XSTP",     "XRST",  "XCLR",
                                      "GETM",  "RELM", "PRIORITY", "RESET", "ERR"};
// All ten entries are in lower case, so a scan for an upper-cased word finds nothing in this
// table.
const char* const KrlMultitask[] = {"xload", "xrun", "xstp",     "xrst",  "xclr",
                                    "getm",  "relm", "priority", "reset", "err"};

// POS at index 2 lies beyond the active length of 2 set below, so Suche does not find it here; it
// is found in the motion and declaration tables.
const char* const MelfaStringSearch[] = {"CHRSRCH", "GET", "POS"};
const char* const KrlStringSearch[] = {"chrsrch", "get", "pos"};

// The 55 names shared by both dialects, at 0 to 54. A name added here moves M_INB and M_INW of the
// Melfa table up by one and needs new counts in the assertion below.
#define KORVANTA_FUNKTIONEN_GEMEINSAM                                                                                 \
  "ABS", "CINT", "DEG", "EXP", "FIX", "INT", "LEN", "LN", "LOG", "MAX", "MIN", "RAD", "SGN", "SQR", "STRPOS", "RND",  \
      "ASC", "CVI", "CVS", "CVD", "VAL", "ATN", "ATN2", "COS", "SIN", "TAN", "BIN$", "CHR$", "HEX$", "LEFT$", "MID$", \
      "MIRROR$", "MKI$", "MKS$", "MKD$", "RIGHT$", "STR$", "CKSUM", "DIST", "FRAM", "RDFL1", "SETFL1", "RDFL2",       \
      "SETFL2", "ALIGN", "INV", "PTOJ", "JTOP", "ZONE", "ZONE2", "POSCQ", "POSMID", "CALARC", "SETJNT", "SETPOS"
const char* const MelfaFunction[] = {KORVANTA_FUNKTIONEN_GEMEINSAM, "M_INB", "M_INW"};
const char* const KrlFunction[] = {KORVANTA_FUNKTIONEN_GEMEINSAM};
#undef KORVANTA_FUNKTIONEN_GEMEINSAM

// The parameters fill positions 52 and 53. They must stay single entries, or M_OUT, M_OUTB and
// M_OUTW leave the positions 54 to 56 that Wort gives them.
#define KORVANTA_SYSTEMVARIABLEN(inb, inw)                                                                             \
  "P_CURR", "J_CURR", "J_ECURR", "J_FBC", "J_AMPFBC", "P_FBC", "M_FBD", "M_CMPDST", "M_CMPLMT", "P_TOOL", "P_BASE",    \
      "P_NTOOL", "P_NBASE", "M_TOOL", "J_COLMXL", "M_COLSTS", "P_COLDIR", "M_OPOVRD", "M_OVRD", "M_JOVRD", "M_NOVRD",  \
      "M_NJOVRD", "M_WUPOV", "M_WUPRT", "M_WUPST", "M_RATIO", "M_RDST", "M_SPD", "M_NSPD", "M_RSPD", "M_ACL",          \
      "M_DACL", "M_NACL", "M_NDACL", "M_ACLSTS", "M_SETADL", "M_LDFACT", "M_RUN", "M_WAI", "M_PSA", "M_CYS", "M_CSTP", \
      "C_PRG", "M_LINE", "M_SKIPCQ", "M_BRKCQ", "M_ERR", "M_ERRLVL", "M_ERRNO", "M_SVO", "M_UAR", "M_IN", inb, inw,    \
      "M_OUT", "M_OUTB", "M_OUTW", "M_DIN", "M_DOUT", "M_HNDCQ", "P_SAFE", "J_ORIGIN", "M_OPEN", "C_MECHA", "C_MAKER", \
      "C_USER", "C_DATE", "C_TIME", "M_BTIME", "M_TIMER", "P_ZERO", "M_PI", "M_EXP", "M_G", "M_ON", "M_OFF", "M_MODE"
// In this dialect M_INB and M_INW are functions (55 and 56 in MelfaFunction). The _X spellings
// hold their slots here, so those names are not found as system variables as well.
const char* const MelfaSystemVariable[] = {KORVANTA_SYSTEMVARIABLEN("M_INB_X", "M_INW_X")};
const char* const KrlSystemVariable[] = {KORVANTA_SYSTEMVARIABLEN("M_INB", "M_INW")};
#undef KORVANTA_SYSTEMVARIABLEN

// ---- the same in both sets --------------------------------------------------

const char* const MovementParameter[] = {
    "MEJAR",    "MEPAR",    "MEXTL",    "MEXTL1",   "MEXTL2",   "MEXTL3",   "MEXTL4",   "MEXBS",    "AREA1P1",
    "AREA2P1",  "AREA3P1",  "AREA4P1",  "AREA5P1",  "AREA6P1",  "AREA7P1",  "AREA8P1",  "AREA1P2",  "AREA2P2",
    "AREA3P2",  "AREA4P2",  "AREA5P2",  "AREA6P2",  "AREA7P2",  "AREA8P2",  "AREA1ME",  "AREA2ME",  "AREA3ME",
    "AREA4ME",  "AREA5ME",  "AREA6ME",  "AREA7ME",  "AREA8ME",  "AREA1AT",  "AREA2AT",  "AREA3AT",  "AREA4AT",
    "AREA5AT",  "AREA6AT",  "AREA7AT",  "AREA8AT",  "USRAEREA", "SFC1P",    "SFC2P",    "SFC3P",    "SFC4P",
    "SFC5P",    "SFC6P",    "SFC7P",    "SFC8P",    "SFC1ME",   "SFC2ME",   "SFC3ME",   "SFC4ME",   "SFC5ME",
    "SFC6ME",   "SFC7ME",   "SFC8ME",   "SFC1AT",   "SFC2AT",   "SFC3AT",   "SFC4AT",   "SFC5AT",   "SFC6AT",
    "SFC7AT",   "SFC8AT",   "JSAFE",    "USEORG",   "MESNGLSW", "JOGJSP",   "JOGPSP",   "JOGSPMX",  "RETPATH",
    "MEGDIR",   "HANDINT",  "HANDTYPE", "HNDDAT0",  "HNDDAT1",  "HNDDAT2",  "HNDDAT3",  "HNDDAT4",  "HNDDAT5",
    "HNDDAT6",  "HNDDAT7",  "HNDDAT8",  "WRKDAT0",  "WRKDAT1",  "WRKDAT2",  "WRKDAT3",  "WRKDAT4",  "WRKDAT5",
    "WRKDAT6",  "WRKDAT7",  "WRKDAT8",  "HNDHOLD1", "HNDHOLD2", "HNDHOLD3", "HNDHOLD4", "HNDHOLD5", "HNDHOLD6",
    "HNDHOLD7", "HNDHOLD8", "ACCMODE",  "JADL",     "COL",      "COLLVL",   "COLLVLJG", "RCD",      "WUPENA",
    "WUPAXIS",  "WUPTIME",  "WUPOVRD",  "CMPERR"};
// This array, like the others of this section, is used by both sets, so a change here affects both
// dialects.
const char* const IoParameter[] = {"INB", "PST", "E7730", "ORST0", "ORST32", "ORST8016", "SLRSTIO"};
const char* const OperationParameter[] = {"BZR",     "PRSTENA", "MDRST",   "OPDISP",  "OPPSL",  "RMTPSL", "OVRDTB",
                                          "OVRMD",   "SPI",     "EOV",     "OVRDENA", "RMCRV",  "BACKUP", "RESTORE",
                                          "MFENA",   "MFINTVL", "MFEPRO",  "MFGRST",  "MFBRST", "DJNT",   "MEXDTL",
                                          "MEXDTL1", "MEXDTL2", "MEXDTL3", "MEXDTL4", "MEXDBS"};
const char* const CommandParameter[] = {"TASKMAX", "SLT",   "SLT1",    "SLT2",   "SLT3",   "SLT4", "SLT5",   "SLT6",
                                        "SLT7",    "SLT8",  "SLOTON",  "ALWENA", "PRGUSR", "CTN",  "JRCEXE", "JRCQTT",
                                        "JRCORG",  "AXUNT", "UER1",    "UER2",   "UER3",   "UER4", "UER5",   "UER6",
                                        "UER7",    "UER8",  "PRGMDEG", "HNDDLY", "RLNG",   "LNG",  "PRGGBL"};
const char* const SerialParameter[] = {"COMDEV", "CBAU232", "CLEN2323", "CPRTY232", "CSTOP232", "CTERM232", "CPRC232"};
// Suche compares whole words, so the caller has to cut out the longest operator first: "<=" is 14,
// while "<" alone is 13. Both spellings of a comparison have their own number, as "<>" 11 and "><"
// 12.
const char* const Operator[] = {"(", ")",  "^",  "+", "-",  "*",  "\\",  "MOD", "<<", ">>",  "=", "<>", "><",
                                "<", "<=", "=<", ">", ">=", "=>", "NOT", "AND", "OR", "XOR", "/", ","};
// "*" and "," are operators too (5 and 24), but 4 and 5 here; Wort uses the "*" of this table as
// the label mark.
const char* const Separator[] = {" ", "\t", "'", "_", "*", ",", "."};
// Positions 0 to 2 are named as endings in Wort, so this table holds more than prefixes.
const char* const NumberPrefix[] = {"%", "!", "#", "&B", "&H", "E"};

// The size is deduced from the array and cannot disagree with it. A smaller aktiv hides the tail
// from Suche, while operator[] still reads it.
template <std::size_t N>
constexpr Wortliste Liste(const char* const (&e)[N], int aktiv = static_cast<int>(N)) {
  return Wortliste{e, static_cast<int>(N), aktiv};
}

// These checks catch a word added or lost, not two words swapped: a swap compiles and silently
// changes token numbers.
static_assert(std::size(MelfaMotion) == 27 && std::size(KrlMotion) == 27);
static_assert(std::size(MelfaStatement) == 47 && std::size(KrlStatement) == 47);
static_assert(std::size(MelfaDeclaration) == 17 && std::size(KrlDeclaration) == 17);
static_assert(std::size(MelfaMultitask) == 10 && std::size(KrlMultitask) == 10);
static_assert(std::size(MelfaFunction) == 57 && std::size(KrlFunction) == 55);
static_assert(std::size(MelfaSystemVariable) == 77 && std::size(KrlSystemVariable) == 77);
static_assert(std::size(MovementParameter) == 112 && std::size(IoParameter) == 7);
static_assert(std::size(OperationParameter) == 26 && std::size(CommandParameter) == 31);
static_assert(std::size(SerialParameter) == 7 && std::size(Operator) == 25);
static_assert(std::size(Separator) == 7 && std::size(NumberPrefix) == 6);

// The lists must follow the order of Worttabelle, since they are matched by position alone; two
// lists exchanged would still compile.
const DialectKeywords Melfa{
    Dialekt::Melfa,
    {Liste(MelfaMotion), Liste(MelfaStatement), Liste(MelfaDeclaration), Liste(MelfaMultitask),
     Liste(MelfaStringSearch, 2), Liste(MelfaFunction), Liste(MelfaSystemVariable), Liste(MovementParameter),
     Liste(IoParameter), Liste(OperationParameter), Liste(CommandParameter), Liste(SerialParameter), Liste(Operator),
     Liste(Separator), Liste(NumberPrefix)}};
// The active length 16 keeps STRUC (15) in the scan and leaves DECL (16) out; DECL can still be
// read by its position.
const DialectKeywords Krl{
    Dialekt::Krl,
    {Liste(KrlMotion), Liste(KrlStatement), Liste(KrlDeclaration, 16), Liste(KrlMultitask), Liste(KrlStringSearch, 2),
     Liste(KrlFunction), Liste(KrlSystemVariable), Liste(MovementParameter), Liste(IoParameter),
     Liste(OperationParameter), Liste(CommandParameter), Liste(SerialParameter), Liste(Operator), Liste(Separator),
     Liste(NumberPrefix)}};

}  // namespace

const DialectKeywords& MelfaKeywords() { return Melfa; }
const DialectKeywords& KrlKeywords() { return Krl; }
// Any value other than Krl yields the Melfa set, so there is no failing case.
const DialectKeywords& KeywordsVon(Dialekt d) { return d == Dialekt::Krl ? Krl : Melfa; }
