/*
 * Ties each administration form class to the name string it is opened by; callers that ask for a
 * form by name depend on these exact strings, and registration has to come before such a request.
 */
#include "forms/admin/AdminForms.h"

#include "core/ui/FormRegistry.h"
#include "forms/admin/TFConfig.h"
#include "forms/admin/TFFormList.h"
#include "forms/admin/TFLog.h"
#include "forms/admin/TFSIRKETLER.h"
#include "forms/admin/TFYetkiTDev.h"

namespace velmora {

void InstallAdminForms()
{
    FormRegistry::registerClass<TFConfig>(QStringLiteral("TFConfig"));
    FormRegistry::registerClass<TFLog>(QStringLiteral("TFLog"));
    FormRegistry::registerClass<TFFormList>(QStringLiteral("TFFormList"));
    FormRegistry::registerClass<TFYetkiTDev>(QStringLiteral("TFYetkiTDev"));
    FormRegistry::registerClass<TFSIRKETLER>(QStringLiteral("TFSIRKETLER"));
}

} // namespace velmora
