// The record of one registry call, as every process's registry calls build it for a
// registry-watch driver and the program that listens to the driver reads it.
//
// Every record field is a 32-bit little-endian number at a fixed position; "offset"
// fields count bytes from the record's start to a zero-terminated text or to data inside
// the record, 0 meaning absent. What a position holds depends on the event code:
//
//  position  Open/Create/Delete  Close   SetVal        SetValEx         DeleteValue      DynKey
//  0         code 10/11/12       13      14            15               16               17
//  4         parent key          key     key           key              key              new key
//  8         -> sub-key                  -> sub-key    -> value name    -> value name    -> sub-key
//  12        new key (0 Delete)          -> old text   old type         old type
//  16                                    -> new text   old length       old length
//  20                                                  -> old data      -> old data
//  24                                                  new type
//  28                                                  new length
//  32                                                  -> new data
#pragma once

// Event codes (position 0).
#define REG_EVENT_OPEN 10
#define REG_EVENT_CREATE 11
#define REG_EVENT_DELETE 12
#define REG_EVENT_CLOSE 13
#define REG_EVENT_SETVAL 14  // a text value set through the old one-string call
#define REG_EVENT_SETVALEX 15
#define REG_EVENT_DELETEVALUE 16
#define REG_EVENT_DYNDATA_KEY 17  // a key of HKEY_DYN_DATA

// Field positions.
#define REG_EVENT_CODE 0
#define REG_EVENT_KEY 4          // the parent key (Open, Create, Delete) or the key
#define REG_EVENT_NAME 8         // offset of the sub-key name or of the value name
#define REG_EVENT_NEW_KEY 12     // Open, Create
#define REG_EVENT_OLD_TEXT 12    // SetVal: offset
#define REG_EVENT_NEW_TEXT 16    // SetVal: offset
#define REG_EVENT_OLD_TYPE 12    // SetValEx, DeleteValue
#define REG_EVENT_OLD_LENGTH 16  // SetValEx, DeleteValue
#define REG_EVENT_OLD_DATA 20    // SetValEx, DeleteValue: offset
#define REG_EVENT_NEW_TYPE 24    // SetValEx
#define REG_EVENT_NEW_LENGTH 28  // SetValEx
#define REG_EVENT_NEW_DATA 32    // SetValEx: offset
