#pragma once

namespace velmora {

// Registers the administration lists with the form opener: "TFConfig", "TFLog",
// "TFFormList", "TFYetkiTDev" and "TFSIRKETLER".
void InstallAdminForms();

} // namespace velmora
