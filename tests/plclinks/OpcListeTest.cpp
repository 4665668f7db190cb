/*
 * Runs LinkService's OPC UA query against a loopback server and checks that the result holds one
 * entry per endpoint, duplicates kept, and that an error from the server gives an empty list.
 */
#include <gtest/gtest.h>

#include "platform/opc/UaBinaer.h"
#include "platform/opc/support/LoopbackUaServer.h"
#include "plclinks/LinkService.h"

namespace {

TEST(OpcListe, UaServerJeEndpunktEinmalGelistet) {
  uatest::LoopbackUaServer server;
  std::vector<opcua::Endpunkt> e(3);
  for (int i = 0; i < 3; ++i) {
    e[i].EndpointUrl = server.Url();
    e[i].ApplicationName = "Anlage Süd";
    e[i].ApplicationType = 0;
    // The endpoints differ just in their security mode, 1 to 3, so the same name comes back three
    // times.
    e[i].SecurityMode = i + 1;
    e[i].SecurityPolicyUri = opcua::kPolicyNone;
  }
  server.SetzeEndpunkte(e);
  EXPECT_EQ(LinkService::StarteOPCUAClient(server.Url()),
            (std::vector<std::string>{"Anlage Süd", "Anlage Süd", "Anlage Süd"}));
}

TEST(OpcListe, OhneDiscoveryNichtsUndKeineMeldung) {
  uatest::LoopbackUaServer server;
  server.SetzeFehler(uatest::Fehlerart::Err);
  EXPECT_TRUE(LinkService::StarteOPCUAClient(server.Url()).empty());
  // No DA servers without a registry.
  EXPECT_TRUE(LinkService::ErmittleOPCServer().empty());
}

}  // namespace
