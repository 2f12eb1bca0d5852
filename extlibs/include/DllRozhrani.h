// Binary interfaces of the run-time libraries in Dlls/: the program, the libraries and any
// test double must agree on them exactly.
#pragma once

#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define KALMEDO_API __stdcall
#else
#define KALMEDO_API
#endif

#if defined(_WIN32)
#define KALMEDO_EXPORT extern "C" __declspec(dllexport)
#else
#define KALMEDO_EXPORT extern "C" __attribute__((visibility("default")))
#endif

extern "C" {
// msgkit
typedef int32_t(KALMEDO_API* TZobrazDlgForm)(void* owner, uint32_t kind, const char16_t* caption,
                                              const char16_t* text, const char16_t* button1,
                                              const char16_t* button2, int32_t result1, int32_t result2);
typedef void(KALMEDO_API* TZobrazAboutBox)(const char16_t* title, const char16_t* body);
// Which button of ZobrazDlgForm Enter presses: the caller sets this dynamic property to 2 on the
// owner window (on the application object when there is no owner) for the time of the call, so a
// question that deletes data defaults to its second button ("Ne"). Without the property, or from a
// library that does not read it, the first button is the default: the exports stay as they were.
#define KALMEDO_VLASTNOST_VYCHOZI_TLACITKO "kalmedoVychoziTlacitko"

// cfgstore
typedef uint8_t(KALMEDO_API* TRegistryCtiRetezec)(const char16_t* key, const char16_t* name,
                                                   const char16_t** value);
typedef uint8_t(KALMEDO_API* TRegistryZapisRetezec)(const char16_t* key, const char16_t* name,
                                                     const char16_t* value);
typedef uint8_t(KALMEDO_API* TRegistryCtiDatum)(const char16_t* key, const char16_t* name, double* value);
typedef uint8_t(KALMEDO_API* TRegistryZapisDatum)(const char16_t* key, const char16_t* name, double value);
typedef uint8_t(KALMEDO_API* TRegistryCtiInteger)(const char16_t* key, const char16_t* name, int32_t* value);
typedef uint8_t(KALMEDO_API* TRegistryZapisInteger)(const char16_t* key, const char16_t* name, int32_t value);
typedef uint8_t(KALMEDO_API* TRegistryCtiBoolean)(const char16_t* key, const char16_t* name, uint8_t* value);
typedef uint8_t(KALMEDO_API* TRegistryZapisBoolean)(const char16_t* key, const char16_t* name, uint8_t value);

// newcheck
typedef uint8_t(KALMEDO_API* TVratVerzi)(const char16_t* product, int32_t* newestVersion);
typedef uint8_t(KALMEDO_API* TZobrazUpdateFormOdVerze)(const char16_t* product, int32_t runningVersion);
typedef uint8_t(KALMEDO_API* TNastaveniKontroly)(void* owner, const char16_t* product);

// safebox
typedef uint8_t(KALMEDO_API* TZalohujDB)(const char16_t* databasePath, const char16_t** folder, void* ignored);
typedef uint8_t(KALMEDO_API* TObnovDB)(const char16_t* databaseName, const char16_t* startFolder,
                                        const char16_t* targetFolder);
// Why the last ZalohujDB or ObnovDB gave 0 (KALMEDO_DUVOD_ZADNY after a 1): one of the values
// below, and in `text` (when not null) the reason in Czech, valid until the next call into the
// library. A library without this export tells no reason.
typedef int32_t(KALMEDO_API* TPosledniChyba)(const char16_t** text);
// The archive the last ZalohujDB that gave 1 wrote (its full path in `path`, valid until the next
// call into the library); 0 and an empty text after any other outcome. A library without this
// export does not name it.
typedef uint8_t(KALMEDO_API* TPosledniArchiv)(const char16_t** path);
// The backup password for the following ZalohujDB and ObnovDB (an empty or null text: none). With
// one, ZalohujDB encrypts the archive's entries with AES-256; ObnovDB opens an encrypted archive with
// it and asks the user for the password when it does not fit. A library without this export writes
// plain archives.
typedef uint8_t(KALMEDO_API* TNastavHesloZaloh)(const char16_t* password);
}

enum : int32_t {
    KALMEDO_DUVOD_ZADNY = 0,
    KALMEDO_DUVOD_PLNY_DISK = 1,        // no space left on the disk
    KALMEDO_DUVOD_BEZ_OPRAVNENI = 2,    // no right to the file or folder
    KALMEDO_DUVOD_POSKOZENY_ARCHIV = 3, // a damaged archive, or no zip at all
    KALMEDO_DUVOD_CIZI_SOUBOR = 4,      // the archive holds no database of this program
    KALMEDO_DUVOD_ZRUSENO = 5,          // the user cancelled
    KALMEDO_DUVOD_JINY = 6,             // any other failure
    KALMEDO_DUVOD_SPATNE_HESLO = 7,     // an encrypted archive, and no or a wrong password
};

// A date as a double counts whole days since 30 December 1899.
inline constexpr int64_t KALMEDO_DATUM_NULA_JD = 2415019; // Julian day of 30.12.1899
