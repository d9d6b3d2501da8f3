# Sources of the wallet piece, relative to crypt/.
set(WALLET_SOURCES)
