#include "host/bases/Lugar.hpp"

#include <gmock/gmock.h>

namespace atipicos::bases {
namespace {

    TEST(Lugar, is_a_folder_or_a_server)
    {
        const auto carpeta = Lugar::de_conexion("sqlite:/mis datos");
        EXPECT_EQ(carpeta.clase(), Lugar::Clase::carpeta);
        EXPECT_EQ(carpeta.texto(), "/mis datos");
        EXPECT_EQ(carpeta.motor(), "SQLite");
        for (const auto* url : { "postgresql://ana@servidor/base", "postgres://servidor/base" }) {
            const auto servidor = Lugar::de_conexion(url);
            EXPECT_EQ(servidor.clase(), Lugar::Clase::postgresql);
            EXPECT_EQ(servidor.texto(), url);
            EXPECT_EQ(servidor.motor(), "PostgreSQL");
        }
    }

    TEST(Lugar, is_what_a_driver_reaches)
    {
        const auto odbc = Lugar::de_conexion("odbc:DRIVER={FreeTDS};SERVER=uno");
        EXPECT_EQ(odbc.clase(), Lugar::Clase::odbc);
        EXPECT_EQ(odbc.direccion(), "DRIVER={FreeTDS};SERVER=uno");
        EXPECT_EQ(odbc.texto(), "odbc:DRIVER={FreeTDS};SERVER=uno");
        EXPECT_EQ(odbc.motor(), "ODBC");
    }

    TEST(Lugar, can_be_named_from_anywhere)
    {
        const auto aqui = std::filesystem::current_path();
        EXPECT_EQ(Lugar("otra/../mis datos").absoluto().carpeta(), aqui / "mis datos");
        EXPECT_EQ(Lugar("/mis datos").absoluto().opcion(), "--datos '/mis datos'");
        const auto servidor = Lugar::de_conexion("postgresql://ana@servidor/base");
        EXPECT_EQ(servidor.absoluto().opcion(), servidor.opcion());
    }

    TEST(Lugar, anything_else_is_refused_without_being_repeated)
    {
        for (const auto* url :
            { "", "sqlite:", "odbc:", "postgresql://", "mysql://ana:secreto@servidor/base", "servidor" })
            try {
                static_cast<void>(Lugar::de_conexion(url));
                ADD_FAILURE() << url;
            } catch (const Error& error) {
                EXPECT_EQ(error.descripcion(),
                    "La conexión se escribe sqlite:CARPETA, postgresql://usuario@servidor/base u "
                    "odbc:DRIVER=…;SERVER=…;UID=….");
            }
    }

}
}
