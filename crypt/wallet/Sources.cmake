# Sources of the wallet piece, relative to crypt/.
set(WALLET_SOURCES
  wallet/AliasDialogs.cpp
  wallet/AliasRule.cpp
  wallet/PasswordCheckFile.cpp
  wallet/PasswordDialogs.cpp
  wallet/PasswordRule.cpp
  wallet/PromptSplit.cpp
  wallet/UserInfoFile.cpp
  wallet/WalletDialog.cpp
  wallet/WalletGallery.cpp
  wallet/WalletLock.cpp
  wallet/WalletOperation.cpp
  wallet/WalletPlace.cpp
  wallet/WalletWorker.cpp
  res/WalletDialogs.cpp
)
