// The program against a database server: the same commands, the same figures.
#include "tests/app/Programa.hpp"
#include "tests/support/BaseEnServidor.hpp"
#include "tests/support/ControladorOdbc.hpp"
#include "tests/support/VersionDos.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <regex>

namespace atipicos {
namespace {

    using testing::EndsWith;
    using testing::HasSubstr;
    using testing::Not;
    using testing::StartsWith;

    struct ProgramaEnServidor : pruebas::BaseEnServidor {
        pruebas::Programa programa;

        ProgramaEnServidor()
            : BaseEnServidor("empresa")
        {
        }

        static std::string conexion(const std::string& usuario = "atipicos", const std::string& mas = {})
        {
            return " --conexion '" + servidor->direccion("empresa", usuario) + mas + "' ";
        }
    };

    TEST_F(ProgramaEnServidor, records_lists_and_verifies_as_it_does_in_a_folder)
    {
        const std::string fichero = " '" ATIPICOS_FUENTES "/host/datos/reclamaciones.csv'";
        ASSERT_EQ(programa("crear").estado, 0);
        const auto creadas = programa("crear" + conexion());
        ASSERT_EQ(creadas.estado, 0) << creadas.errores;
        EXPECT_THAT(creadas.salida, EndsWith(", con la empresa de muestra.\n"));
        EXPECT_THAT(programa("crear" + conexion()).salida, EndsWith("; no se ha cambiado nada.\n"));

        const auto en_carpeta = programa("registrar" + fichero);
        const auto en_servidor = programa("registrar" + conexion() + fichero);
        EXPECT_EQ(en_servidor.estado, 0);
        EXPECT_EQ(en_servidor.salida, en_carpeta.salida);
        EXPECT_EQ(en_servidor.errores, en_carpeta.errores);
        EXPECT_THAT(programa("registrar" + conexion() + fichero).salida,
            EndsWith("0 registradas, 74 ya lo estaban, 0 rechazadas.\n"));
        for (const std::string orden :
            { "verificar", "listar --desde 01/01/2025 --hasta 31/12/2026 --formato json",
                "listar --desde 01/01/2025 --hasta 31/12/2026 --almacen 2",
                "eliminar AT260002 --ejercicio 2026 --almacen 1 --si", "verificar" }) {
            const auto esperado = programa(orden);
            const auto hecho = programa(orden + conexion());
            EXPECT_EQ(hecho.estado, esperado.estado) << orden;
            EXPECT_EQ(hecho.salida, esperado.salida) << orden;
        }
    }

    TEST_F(
        ProgramaEnServidor, that_goes_away_while_claims_are_recorded_leaves_those_that_were_and_ends_the_run)
    {
        ASSERT_EQ(programa("crear" + conexion()).estado, 0);
        std::string claims
            = "referencia;almacen;proveedor;fecha;observaciones;franquiciado;articulo;descripcion;"
              "unidades;costo;observaciones_linea\n";
        constexpr int cuantas = 500;
        for (int i = 0; i < cuantas; ++i)
            claims += "Z" + std::to_string(1000 + i)
                + ";2;104;20/11/2026;Cajas rotas;;1006;Lata abollada;12;5,6325;\n";
        programa.escribe("muchas.csv", claims);
        auto registro = std::async(std::launch::async,
            [&] { return programa("registrar muchas.csv" + conexion("atipicos", "&reintento=1")); });
        const auto guardados = [] {
            return std::atoi(
                servidor->psql("empresa", "SELECT COUNT(*) FROM orvalin.Proveedores_Cargos_Atipicos")
                    .c_str());
        };
        while (guardados() < 3 && registro.wait_for(std::chrono::seconds(0)) != std::future_status::ready) { }
        servidor->detiene();
        const auto hecho = registro.get();
        servidor->arranca();
        EXPECT_EQ(hecho.estado, 1);
        std::smatch cifras;
        ASSERT_TRUE(std::regex_search(
            hecho.salida, cifras, std::regex("(\\d+) registradas, 0 ya lo estaban, (\\d+) rechazadas\\.\n$")))
            << hecho.salida;
        const int registradas = std::stoi(cifras[1]);
        EXPECT_GE(registradas, 3);
        EXPECT_LE(registradas, guardados()) << "of a commit without answer there may be more";
        EXPECT_EQ(std::count(hecho.salida.begin(), hecho.salida.end(), '\n'), registradas + 3)
            << "the table too";
        EXPECT_THAT(hecho.errores,
            HasSubstr(
                "Quedan " + std::to_string(cuantas - registradas - std::stoi(cifras[2])) + " por registrar"));
        const auto otra = programa("registrar muchas.csv" + conexion());
        EXPECT_EQ(otra.estado, 0);
        EXPECT_EQ(guardados(), cuantas) << "each once";
    }

    TEST_F(ProgramaEnServidor, takes_the_password_from_the_environment_or_a_pass_file_and_shows_it_nowhere)
    {
        ASSERT_EQ(programa("crear" + conexion()).estado, 0);
        servidor->psql("empresa", "CREATE ROLE con_clave LOGIN SUPERUSER PASSWORD 'secreto'");
        const auto orden = "verificar" + conexion("con_clave");
        EXPECT_EQ(programa(orden, "PGPASSWORD=secreto").estado, 0);
        programa.escribe("claves", "*:*:*:con_clave:secreto\n");
        EXPECT_EQ(programa(orden, "chmod 600 claves && PGPASSFILE=claves").estado, 0);

        const auto sin_clave = programa(orden, "PGPASSFILE=no-hay");
        EXPECT_EQ(sin_clave.estado, 1);
        EXPECT_THAT(
            sin_clave.errores, StartsWith("atipicos: No se puede conectar con el servidor de la base"));
        const auto mala = programa(orden, "PGPASSWORD=otrosecreto");
        EXPECT_EQ(mala.estado, 1);
        EXPECT_THAT(mala.errores, Not(HasSubstr("secreto")));
        const auto a_la_vista = programa("verificar --conexion postgresql://ana:secreto@localhost/empresa");
        EXPECT_EQ(a_la_vista.estado, 1);
        EXPECT_THAT(a_la_vista.errores, StartsWith("atipicos: La contraseña no se escribe en la dirección"));
        EXPECT_THAT(a_la_vista.errores, Not(HasSubstr("secreto")));
    }

    TEST_F(ProgramaEnServidor, does_the_same_through_odbc_and_shows_the_password_of_that_nowhere)
    {
        if (const auto falta = pruebas::falta_controlador("PostgreSQL Unicode", "odbc-postgresql");
            !falta.empty())
            GTEST_SKIP() << falta;
        auto cadena = servidor->cadena_odbc("empresa");
        const auto por_odbc = " --conexion 'odbc:" + cadena + "' ";
        ASSERT_EQ(programa("crear" + por_odbc).estado, 0);
        EXPECT_THAT(programa("crear" + conexion()).salida, EndsWith("; no se ha cambiado nada.\n"));
        const auto registradas
            = programa("registrar" + por_odbc + " '" ATIPICOS_FUENTES "/host/datos/reclamaciones.csv'");
        EXPECT_THAT(registradas.salida, EndsWith("74 registradas, 0 ya lo estaban, 0 rechazadas.\n"));
        for (const std::string orden : { "verificar", "listar --desde 01/01/2025 --hasta 31/12/2026" })
            EXPECT_EQ(programa(orden + por_odbc).salida, programa(orden + conexion()).salida) << orden;

        servidor->psql("empresa", "CREATE ROLE con_clave LOGIN SUPERUSER PASSWORD 'secreto'");
        cadena.replace(cadena.find("UID=atipicos"), 12, "UID=con_clave");
        const auto orden = "verificar --conexion 'odbc:" + cadena + "'";
        EXPECT_EQ(programa(orden, "ATIPICOS_ODBC_CLAVE=secreto").estado, 0);
        programa.escribe("clave", "secreto\n");
        EXPECT_EQ(programa(orden, "chmod 600 clave && ATIPICOS_ODBC_FICHERO_CLAVE=clave").estado, 0);
        const auto mala = programa(orden, "ATIPICOS_ODBC_CLAVE=otrosecreto");
        EXPECT_EQ(mala.estado, 1);
        EXPECT_THAT(mala.errores, StartsWith("atipicos: No se puede conectar con el servidor de la base"));
        EXPECT_THAT(mala.errores, Not(HasSubstr("secreto")));
        const auto a_la_vista = programa("verificar --conexion 'odbc:" + cadena + ";PWD=secreto'");
        EXPECT_EQ(a_la_vista.estado, 1);
        EXPECT_THAT(a_la_vista.errores, StartsWith("atipicos: La contraseña no se escribe en la cadena"));
        EXPECT_THAT(a_la_vista.errores, Not(HasSubstr("secreto")));
    }

    TEST_F(ProgramaEnServidor, databases_of_an_earlier_version_are_brought_to_the_present_one)
    {
        ASSERT_EQ(programa("crear" + conexion()).estado, 0);
        servidor->psql("empresa", pruebas::con_version_anterior(1));
        const auto lugar = servidor->direccion("empresa");
        const auto antes = programa("verificar" + conexion());
        EXPECT_EQ(antes.estado, 1);
        EXPECT_EQ(antes.errores,
            "atipicos: «" + lugar
                + "»: tiene la versión 1 de las tablas y este programa usa la 6. Actualícelas con: atipicos "
                  "actualizar --conexion '"
                + lugar + "'\n");
        EXPECT_EQ(programa("actualizar" + conexion()).salida,
            "Actualizada " + lugar + " de la versión 1 a la 6.\n");
        EXPECT_EQ(programa("actualizar" + conexion()).salida,
            "Ya está al día: " + lugar + " tiene la versión 6.\n");
        EXPECT_EQ(programa("verificar" + conexion()).estado, 0);
    }

    TEST_F(ProgramaEnServidor, two_who_upgrade_at_once_do_it_once)
    {
        ASSERT_EQ(programa("crear" + conexion()).estado, 0);
        servidor->psql("empresa", pruebas::con_version_anterior(1));
        const std::string orden = "'" ATIPICOS_PROGRAMA "' actualizar" + conexion();
        const auto verificado = programa("verificar" + conexion(),
            "{ " + orden + ">una.txt 2>&1 & " + orden + ">otra.txt 2>&1 || exit 9; wait $! || exit 9; };");
        EXPECT_EQ(verificado.estado, 0);
        EXPECT_THAT(
            (std::vector{ programa.lee("una.txt").substr(0, 11), programa.lee("otra.txt").substr(0, 11) }),
            testing::UnorderedElementsAre("Actualizada", "Ya está al"));
    }

    TEST_F(ProgramaEnServidor, a_copy_is_left_to_the_command_of_the_product)
    {
        const auto lugar = servidor->direccion("empresa");
        const auto copia = programa("copiar x.dump" + conexion());
        EXPECT_EQ(copia.estado, 1);
        EXPECT_EQ(copia.errores,
            "atipicos: «" + lugar
                + "»: las bases de datos de un servidor se copian con la orden de su producto: pg_dump "
                  "--format=custom --file=x.dump '"
                + lugar + "'\n");
        EXPECT_FALSE(std::filesystem::exists(programa.carpeta / "x.dump"));
    }

    TEST_F(ProgramaEnServidor, a_place_that_is_no_place_is_wrong_usage)
    {
        const auto mala = programa("verificar --conexion servidor:secreto");
        EXPECT_EQ(mala.estado, 2);
        EXPECT_THAT(mala.errores, HasSubstr("postgresql://usuario@servidor/base"));
        EXPECT_THAT(mala.errores, Not(HasSubstr("secreto")));
        const auto dos = programa("verificar --datos d --conexion sqlite:d");
        EXPECT_EQ(dos.estado, 2);
        EXPECT_THAT(dos.errores, StartsWith("atipicos: No se admiten a la vez --datos y --conexion."));
        EXPECT_EQ(programa("crear --conexion sqlite:d").salida,
            "Creada d/empresa.db, con la empresa de muestra.\n");
        EXPECT_EQ(programa("verificar --conexion sqlite:d").estado, 0);
    }

}
}
