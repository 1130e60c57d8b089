#include "host/bases/Copia.hpp"

#include "tests/host/BasesDeMuestra.hpp"
#include "tests/support/DiscoLleno.hpp"
#include "tests/support/ServidorPostgresql.hpp"

#include <fstream>
#include <set>

namespace atipicos::bases {
namespace {

    namespace fs = std::filesystem;

    using pruebas::columna;
    using pruebas::error_de;
    using testing::EndsWith;
    using testing::HasSubstr;

    struct CopiaDeBases : pruebas::BasesDeMuestra {
        pruebas::CarpetaTemporal otra;
        int comprobadas = 0;

        fs::path copia(const fs::path& destino)
        {
            return copia_bases(carpeta.ruta(), destino,
                { .avance = [](auto, auto) {},
                    .comprueba =
                        [this](const Bases& copiada) {
                            ++comprobadas;
                            EXPECT_GT(pruebas::cuenta(*copiada.bexmor, "Cuentas"), 100);
                            EXPECT_FALSE(fs::exists(otra / "empresa.db")) << "it has no name yet";
                        } });
        }
        std::string al_copiar(const fs::path& destino)
        {
            return error_de([&] { copia(destino); });
        }
        static std::size_t entradas(const fs::path& donde)
        {
            return static_cast<std::size_t>(
                std::distance(fs::directory_iterator(donde), fs::directory_iterator()));
        }
    };

    TEST_F(CopiaDeBases, into_a_folder_can_be_worked_with_there)
    {
        bases.orvalin->Execute("UPDATE Proveedores SET Nombre ='recién' WHERE Codigo =103");
        EXPECT_EQ(copia(otra.ruta()), otra / "empresa.db");
        EXPECT_EQ(comprobadas, 1);
        EXPECT_EQ(entradas(otra.ruta()), 1U);
        EXPECT_EQ(columna(*abre_bases(otra.ruta()).orvalin,
                      "SELECT Nombre FROM Proveedores WHERE Cod_Empresa =1 AND Codigo =103"),
            std::vector<std::string>{ "recién" });
    }

    TEST_F(CopiaDeBases, gets_the_name_that_it_is_given_in_folders_that_are_there)
    {
        EXPECT_EQ(copia(otra / "2026-11-21.db"), otra / "2026-11-21.db");
        EXPECT_TRUE(fs::is_regular_file(otra / "2026-11-21.db"));
        EXPECT_EQ(al_copiar(otra / "no hay" / "x.db"),
            "«" + (otra / "no hay" / "x.db").string() + "»: no existe la carpeta en la que hacer la copia.");
    }

    TEST_F(CopiaDeBases, makes_the_folder_that_is_named_as_one)
    {
        EXPECT_EQ(copia(otra / "nueva/"), otra / "nueva/empresa.db");
        EXPECT_TRUE(fs::is_regular_file(otra / "nueva" / "empresa.db"));
    }

    TEST_F(CopiaDeBases, never_takes_the_place_of_a_file)
    {
        std::ofstream(otra / "x.db") << "de otro";
        EXPECT_EQ(al_copiar(otra / "x.db"),
            "«" + (otra / "x.db").string() + "»: ya existe. Elija otro nombre para la copia.");
        EXPECT_EQ(fs::file_size(otra / "x.db"), 7U);
        EXPECT_EQ(comprobadas, 0);
    }

    TEST_F(CopiaDeBases, is_not_made_of_a_company_onto_itself)
    {
        fs::create_symlink(carpeta / "empresa.db", otra / "enlace.db");
        for (const auto& destino : { carpeta.ruta(), carpeta / "empresa.db", otra / "enlace.db" })
            EXPECT_THAT(
                al_copiar(destino), EndsWith("es la propia base de datos, no un sitio para su copia."));
    }

    TEST_F(CopiaDeBases, that_comes_to_nothing_leaves_nothing)
    {
        {
            const pruebas::DiscoLleno lleno(100'000);
            EXPECT_THAT(al_copiar(otra.ruta()), HasSubstr("No se pudo copiar «"));
        }
        EXPECT_EQ(entradas(otra.ruta()), 0U);
        EXPECT_THROW(copia_bases(carpeta.ruta(), otra.ruta(),
                         { .avance = [](auto, auto) {},
                             .comprueba = [](const Bases&) { throw Error(1, "prueba", "no vale"); } }),
            Error);
        EXPECT_EQ(entradas(otra.ruta()), 0U);
    }

    TEST_F(CopiaDeBases, whose_name_is_taken_meanwhile_leaves_the_other)
    {
        EXPECT_THAT(error_de([&] {
            copia_bases(carpeta.ruta(), otra / "x.db",
                { .avance = [](auto, auto) {},
                    .comprueba = [&](const Bases&) { std::ofstream(otra / "x.db") << "otro"; } });
        }),
            EndsWith("ya existe. Elija otro nombre para la copia."));
        EXPECT_EQ(fs::file_size(otra / "x.db"), 4U);
        EXPECT_EQ(entradas(otra.ruta()), 1U);
    }

    TEST_F(CopiaDeBases, of_a_folder_without_any_says_so)
    {
        EXPECT_THAT(error_de([&] { copia_bases(otra.ruta(), otra / "x.db", {}); }),
            HasSubstr("no hay ninguna base de datos en esta carpeta"));
    }

    struct CopiaEnServidor : testing::Test {
        std::unique_ptr<pruebas::ServidorPostgresql> servidor;

        void SetUp() override
        {
            if (const auto falta = pruebas::ServidorPostgresql::falta(); !falta.empty())
                GTEST_SKIP() << falta;
            servidor = std::make_unique<pruebas::ServidorPostgresql>();
        }
        static std::string al_copiar(const std::string& conexion, const char* destino)
        {
            return error_de([&] { copia_bases(Lugar::de_conexion(conexion), destino, {}); });
        }
    };

    TEST_F(CopiaEnServidor, is_left_to_the_command_of_its_product)
    {
        const auto direccion = servidor->direccion("postgres");
        EXPECT_EQ(al_copiar(direccion, "/copias/la mía.dump"),
            "«" + direccion
                + "»: las bases de datos de un servidor se copian con la orden de su producto: pg_dump "
                  "--format=custom --file='/copias/la mía.dump' '"
                + direccion + "'");
        EXPECT_THAT(al_copiar("postgresql://ana:secreto@127.0.0.1/empresa", "x"),
            testing::AllOf(HasSubstr("La contraseña no se escribe en la dirección"),
                testing::Not(HasSubstr("secreto"))));
    }

    TEST_F(CopiaEnServidor, through_a_driver_is_told_by_the_product_that_answers)
    {
        const auto cadena = servidor->cadena_odbc("postgres");
        const auto dicho = al_copiar("odbc:" + cadena, "/copias/x.dump");
        if (!dicho.starts_with("«odbc:"))
            GTEST_SKIP() << dicho;
        EXPECT_THAT(dicho,
            testing::AllOf(HasSubstr("pg_dump --format=custom --file=/copias/x.dump --host="),
                HasSubstr("--dbname=postgres")));
    }

}
} // namespace atipicos::bases
