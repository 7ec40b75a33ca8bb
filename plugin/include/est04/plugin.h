/* The host contract of the EST04 module (libest04.so). */
#ifndef EST04_PLUGIN_H
#define EST04_PLUGIN_H

#ifdef __cplusplus
extern "C" {
#endif

/* The host's open database connection, handed to DBSync. The host owns it: the module adopts
   it and lets it go again, but never closes it. */
typedef struct Est04ConnectionHandle {
    const char* session; /* the database session it belongs to: "Default" */
    const char* driver;  /* "SQLITE": native is a sqlite3*; "POSTGRESQL": native is a PGconn* */
    void* native;
} Est04ConnectionHandle;

/* Called in this order: DBSync once the connection is open (again whenever the host reopens
   it), Ex_F_RIdadeEstoque each time the user asks for the report, LibExit right before
   unloading. The first argument of DBSync and Ex_F_RIdadeEstoque and the third of DBSync are
   not read. A failure ends the call with a C++ exception derived from std::exception. */
typedef void (*Est04DBSync)(void* application, const Est04ConnectionHandle* handle, void* reserved);
typedef void (*Est04ExRIdadeEstoque)(void* application, unsigned char modal);
typedef void (*Est04LibExit)(void);

#ifdef __cplusplus
}
#endif

#endif
